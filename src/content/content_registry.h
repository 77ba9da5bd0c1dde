#pragma once
// The tables that turn names in content into code: building types, pool template kinds, obstacle
// looks and the enemy factory. The loader checks names against them and the scene builder calls
// them. Later features add rows (the battle adds "barracks", "armory", ...; the combat adds its
// projectile templates) without touching the loader.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "content/game_content.h"
#include "content/json_reader.h"

namespace engine {
class GameObject;
}

namespace outpost {
class Building;
class LevelData;
}  // namespace outpost

namespace outpost::models {
struct ModelNodes;
}

namespace outpost::content {

struct SceneContext;

struct BuildingType {
    std::string name;
    std::string model;  // the bought building's model kind ("barracks", "hospital", ...)
    // Checks the entry's "settings" object (only called when the entry has one). Null: the type
    // takes no settings, and a "settings" member is a fault.
    std::function<void(ObjectReader& settings)> readSettings;
    // Adds the building's behaviour to `root` and sets its type's own fields from `entry`;
    // `model` holds the nodes of the bought building's model (under root's "Model" child). The
    // builder sets the shared Building fields and the scene around it afterwards.
    std::function<Building*(engine::GameObject& root, const BuildingContent& entry, const models::ModelNodes& model,
                            SceneContext& scene)>
        create;
};

struct PoolTemplateKind {
    std::string name;
    // Builds one pooled copy's tree under `root` (models, colliders, behaviours).
    std::function<void(engine::GameObject& root, SceneContext& scene)> build;
};

class ContentRegistry {
public:
    std::vector<BuildingType> buildingTypes;
    std::vector<PoolTemplateKind> poolTemplates;
    std::vector<std::string> obstacleModels;  // model kinds an obstacle may look like ("none" is always allowed)

    const BuildingType* FindBuildingType(std::string_view name) const;
    const PoolTemplateKind* FindPoolTemplate(std::string_view name) const;
    bool HasObstacleModel(std::string_view name) const;
    std::vector<std::string_view> BuildingTypeNames() const;
    std::vector<std::string_view> PoolTemplateNames() const;
    std::vector<std::string_view> ObstacleModelNames() const;  // "none" first

    // The game's own tables, as this build has them.
    static ContentRegistry Game();
};

}  // namespace outpost::content
