// The main window's controls, found by name once at initialisation; any of
// them may be missing from a layout, and every use checks.
#pragma once

#include "toolkit/controls/container.h"
#include "toolkit/controls/gif_anim.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/rich_edit.h"
#include "ui/main_window/main_window.h"

namespace pos {

struct CMainWnd::Controls {
    tk::Control* title = nullptr;           // "title_lb"
    tk::TabLayout* tabSwitch = nullptr;     // "tab_switch"
    tk::Control* closeButton = nullptr;     // "closebtn"
    tk::Control* minButton = nullptr;       // "minbtn"
    tk::RichEdit* installLog = nullptr;     // "wordedit_installInfo"
    tk::GifAnim* installAnimation = nullptr;  // "ani_gif_install"
    tk::GifAnim* removalAnimation = nullptr;  // "ani_gif_delete"
    tk::Control* finishedRow = nullptr;     // "hor_btn_h1"
    tk::Control* runningRow = nullptr;      // "hor_btn_h2" (the installing page's)
    tk::Control* preferences = nullptr;     // "btn_setup_preferences"
    tk::Control* properties = nullptr;      // "btn_setup_properties"
    tk::Control* testPage = nullptr;        // "btn_setup_testpage"
    tk::Control* another = nullptr;         // "btn_setup_another": another printer, or Back after a failure
    tk::Control* previous = nullptr;        // "btn_setup_previous"
    tk::Control* next = nullptr;            // "btn_setup_next"
};

template <class T>
T* CMainWnd::pageControl(std::wstring_view name) {
    tk::Control* pages = c_->tabSwitch;
    if (!pages || !pages->manager()) return nullptr;
    return dynamic_cast<T*>(pages->manager()->findSubControlByName(pages, name));
}

}  // namespace pos
