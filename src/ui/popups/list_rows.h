// Rows of the popups' lists, built from a row template: the texts of
// "label1", "label2" ... shown as they are (a device name is never taken
// for a text id). A missing or broken template still gives a clickable row.
#pragma once

#include <initializer_list>
#include <string_view>

#include "toolkit/controls/list.h"
#include "toolkit/window/paint_manager.h"

namespace pos {

// Appends the row and returns it (owned by the list).
tk::Control* appendTemplateRow(tk::ListEx& list, tk::CPaintManagerUI& manager, std::wstring_view templateFile,
                               std::wstring_view rowName, std::initializer_list<std::wstring_view> labels);

}  // namespace pos
