/*
 * Appends one row to a popup's list. The row is built from the template, or is a plain list
 * container element when the template gives no list item. It is named, added, then its numbered
 * labels are filled with the given texts in order.
 */
#include "ui/popups/list_rows.h"

#include <memory>

#include "base/text.h"
#include "toolkit/layout/dialog_builder.h"

namespace pos {

tk::Control* appendTemplateRow(tk::ListEx& list, tk::CPaintManagerUI& manager, std::wstring_view templateFile,
                               std::wstring_view rowName, std::initializer_list<std::wstring_view> labels) {
    std::unique_ptr<tk::Control> built = tk::DialogBuilder::create(templateFile, manager);
    if (!dynamic_cast<tk::ListItem*>(built.get())) built = std::make_unique<tk::ListContainerElement>();
    built->setName(rowName);
    tk::Control* row = list.add(std::move(built));
    if (!row) return nullptr;
    int n = 0;
    for (std::wstring_view text : labels) {
        // Labels are counted from 1, so the first text goes to "label1". A text whose label the
        // row lacks is skipped, and the count still moves on.
        tk::Control* label = manager.findSubControlByName(row, L"label" + decimal(++n));
        if (!label) continue;
        label->setResourceText(false);
        label->setText(text);
        label->setToolTip(text);
    }
    return row;
}

}  // namespace pos
