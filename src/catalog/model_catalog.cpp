#include "catalog/model_catalog.h"

namespace pos {

void ModelCatalog::build() {
    groups.clear();
    models.clear();
    // Only the POS group is offered; the other models are known but no
    // group option leads to them.
    groups.push_back(ModelGroup{2, L"model.printer.pos"});
    const CatalogModel table[] = {
        {0, 0, L"model.printer.panel.58"},       {0, 1, L"model.printer.panel.80"},
        {0, 2, L"model.printer.panel.pos58"},    {0, 3, L"model.printer.panel.pos80"},
        {2, 6, L"model.printer.pos.58"},         {2, 7, L"model.printer.pos.80"},
        {4, 8, L"model.printer.dotmatrix.kx01"}, {4, 9, L"model.printer.dotmatrix.kx02"},
        {4, 10, L"model.printer.dotmatrix.kx03"}, {3, 11, L"model.printer.label.tspl"},
    };
    for (const auto& m : table) models.emplace(m.modelId, m);
}

std::vector<CatalogModel> ModelCatalog::modelsOfGroup(int groupId) const {
    std::vector<CatalogModel> out;
    for (const auto& [id, m] : models)
        if (m.groupId == groupId) out.push_back(m);
    return out;
}

}  // namespace pos
