// The gallery's windows: the skin's main layout and each popup layout in a
// real window, filled with sample data (and, for the stress view, with the
// long texts and long lists that real machines produce).
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"
#include "toolkit/window/window_impl_base.h"

namespace pos::gallery {

struct Sample {
    int page = 0;         // main window page
    bool stress = false;  // hundreds of ports, long Chinese names
};

// The main window of the skin ("XML_MAIN"); closing it ends the message loop.
std::unique_ptr<tk::WindowImplBase> makeMainWindow(tk::ResourceManager& resources, Platform& platform,
                                                   const Sample& sample);

// One popup layout by short name: msg, addnet, ble, info, usb. Null for
// another name.
std::unique_ptr<tk::WindowImplBase> makePopup(const std::wstring& name, tk::ResourceManager& resources,
                                              const Sample& sample);

}  // namespace pos::gallery
