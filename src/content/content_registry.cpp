/*
 * Looks up the registry's rows by scanning them in order, and lists their names for checking
 * content.
 */
#include "content/content_registry.h"

#include <algorithm>

namespace outpost::content {

// Find's negative result becomes 0, so a caller cannot tell an absent name from layer 0.
int BuildContext::Layer(const std::string& name) const {
    const int n = content ? content->layers.Find(name) : -1;
    return n < 0 ? 0 : n;
}

// The first row of that name wins. The pointer leads into buildingTypes, so adding rows can leave
// it dangling.
const BuildingType* ContentRegistry::FindBuildingType(std::string_view name) const {
    for (const auto& t : buildingTypes)
        if (t.name == name) return &t;
    return nullptr;
}

const PoolTemplateKind* ContentRegistry::FindPoolTemplate(std::string_view name) const {
    for (const auto& t : poolTemplates)
        if (t.name == name) return &t;
    return nullptr;
}

// The views point into the rows' own strings, so they must not outlive or span a change to the
// rows.
std::vector<std::string_view> ContentRegistry::BuildingTypeNames() const {
    std::vector<std::string_view> out;
    for (const auto& t : buildingTypes) out.push_back(t.name);
    return out;
}

std::vector<std::string_view> ContentRegistry::PoolTemplateNames() const {
    std::vector<std::string_view> out;
    for (const auto& t : poolTemplates) out.push_back(t.name);
    return out;
}

std::vector<std::string_view> ContentRegistry::ObstacleModelNames() const {
    std::vector<std::string_view> out{"none"};
    for (const auto& m : obstacleModels) out.push_back(m);
    return out;
}

}  // namespace outpost::content
