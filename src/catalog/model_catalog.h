// The printer models the wizard offers, by group, with the text id of each
// name. The application context builds it when it is made.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace pos {

struct ModelGroup {
    int groupId = 0;
    std::wstring nameId;
};

struct CatalogModel {
    int groupId = 0;
    int modelId = 0;
    std::wstring nameId;
};

class ModelCatalog {
public:
    // Fills the table: the POS group, then the ten models (replacing what was there).
    void build();

    std::vector<ModelGroup> groups;
    std::map<int, CatalogModel> models;

    // The models of one group, in model-id order.
    [[nodiscard]] std::vector<CatalogModel> modelsOfGroup(int groupId) const;
};

}  // namespace pos
