// The settings page's model groups and model list, built from the model
// catalog: one option per group in the group bar, one row per model of the
// chosen group in the list.
#include <memory>

#include "base/text.h"
#include "toolkit/controls/list.h"
#include "toolkit/controls/list_item.h"
#include "toolkit/controls/option.h"
#include "toolkit/layout/dialog_builder.h"
#include "ui/main_window/main_window.h"

namespace pos {
namespace {

constexpr wchar_t kRowTemplate[] = L"listitemex_model.xml";
constexpr int kGroupOptionMinWidth = 130;
constexpr int kModelRowMinHeight = 45;

// A model row from the row template; a missing or broken template gives a
// plain row with the one label the list uses, so the models stay choosable.
std::unique_ptr<tk::Control> makeModelRow(tk::CPaintManagerUI& manager) {
    std::unique_ptr<tk::Control> row = tk::DialogBuilder::create(kRowTemplate, manager);
    if (!row || !dynamic_cast<tk::ListItem*>(row.get())) {
        row = std::make_unique<tk::ListContainerElement>();
        row->setFixedHeight(30);
    }
    return row;
}

tk::Control* nameLabelOf(tk::CPaintManagerUI& manager, tk::Control& row) {
    if (tk::Control* label = manager.findSubControlByName(&row, L"label1")) return label;
    auto* container = row.asContainer();
    if (!container) return nullptr;
    auto label = std::make_unique<tk::Label>();
    label->setName(L"label1");
    return container->add(std::move(label));
}

}  // namespace

void CMainWnd::buildModelGroupBar() {
    auto* bar = dynamic_cast<tk::Container*>(paintManager().findControl(L"install_hor_model_parent"));
    if (!bar) return;
    bar->removeAll();
    tk::Option* startGroup = nullptr;
    for (const ModelGroup& group : context_.catalog.groups) {
        auto* option = static_cast<tk::Option*>(bar->add(std::make_unique<tk::Option>()));
        option->setMinWidth(kGroupOptionMinWidth);
        option->setResourceText(true);
        option->setText(group.nameId);
        option->setAttribute(L"style", L"style_model");
        option->setName(L"ModelParent");
        option->setUserData(decimal(group.groupId));
        if (group.groupId == context_.settings.listGroupId) startGroup = option;
    }
    if (startGroup) startGroup->selected(true, true);
}

void CMainWnd::fillModelList(int groupId) {
    const InstallSettings saved = context_.settings;
    auto* list = paintManager().find<tk::ListEx>(L"listex_install_modelchild");
    if (!list) return;
    list->removeAll();
    list->setHeaderVisible(false);

    std::vector<int> ids;
    for (const CatalogModel& model : context_.catalog.modelsOfGroup(groupId)) {
        tk::Control* row = list->add(makeModelRow(paintManager()));
        if (!row) continue;
        row->setResourceText(true);
        if (tk::Control* label = nameLabelOf(paintManager(), *row)) {
            label->setResourceText(true);
            label->setText(model.nameId);
            label->setToolTip(model.nameId);
            label->setVisible(true);
        }
        row->setName(L"listex_item_ModelChild");
        row->setMinHeight(kModelRowMinHeight);
        row->setUserData(decimal(model.modelId));
        ids.push_back(model.modelId);
    }
    context_.settings.listGroupId = groupId;
    if (ids.empty()) return;

    // Another group starts on its first model; the same group keeps its row
    // (or the first one when that model is not in it).
    std::size_t selected = 0;
    if (groupId == saved.listGroupId) {
        for (std::size_t i = 0; i < ids.size(); ++i)
            if (ids[i] == saved.listModelId) selected = i;
    }
    list->selectItem(static_cast<int>(selected), true);
    // The settings describe the row shown selected, so an install started
    // at once installs the model the user sees.
    context_.chooseModel(ids[selected]);
}

}  // namespace pos
