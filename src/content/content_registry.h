#pragma once
// The tables that turn names in content into code: one row per building kind (its settings
// reader, factory, model, slot icon, sounds, part in the battle, role and buy rank for the test
// player), pool template kinds and obstacle looks. The loader checks names against them; the scene
// builder, the battle and the test player read the rows. The game's rows are filled in
// scene/game_registry.cpp (`scene::GameRows()`), which takes the building kinds' rows from
// building_kinds/ (`building_kinds::BuildingKinds()`); a new kind is a file there, without
// touching the loader.
#include <any>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/game_content.h"
#include "core/game_types.h"
#include "core/settings_reader.h"
#include "models/models.h"
#include "platform/math.h"
#include "platform/template.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace outpost {
class Building;
class LevelData;
class UnitsManager;
}  // namespace outpost

namespace outpost::content {

// What the rows' factories build with while the scene is being made: the checked content, the
// token every slot and pickup copies, the layers by name. The scene's own context is one (it adds
// what the app and tests read of the built scene).
struct BuildContext {
    const GameContent* content = nullptr;  // valid while the caller keeps the content alive
    engine::TemplatePtr tokenTemplate;     // a field token (pickup on layer 11), also the slot token
    // Makes a medic of the allied soldiers (figure, animator, agent), a root object of `world`; the
    // scene fills it in, since the soldiers' figures are built there. Null: no medic can be made.
    std::function<engine::GameObject*(engine::World& world)> makeMedic;

    // Layer numbers from content ("Building", "Pickup", ...); 0 when absent.
    int Layer(const std::string& name) const;
};

// What a building is to the test player: which of its rules apply to feeding it tokens.
enum class BuildingRole { Other, Barracks, Hospital, Medic, Armory };

// The sprite beside a building's slot counter, and its colour.
struct SlotIcon {
    std::string sprite = "coin";
    engine::Color color{1.0f, 0.82f, 0.2f, 1.0f};
};

// One row per building kind: everything the scene builder, the battle and the test player need to
// know of it. A new kind is a row (and its behaviour class and model), nothing else.
struct BuildingType {
    std::string name;
    models::BuildingModel model = nullptr;  // the bought building's model; null: none
    // Reads and checks the entry's "settings" object (only called when the entry has one) into
    // what the factory finds in the entry's `settings`. Null: the type takes no settings, and a
    // "settings" member is a fault.
    std::function<std::any(SettingsReader& settings)> readSettings;
    // Adds the building's behaviour to `root` and sets its type's own fields from `entry`;
    // `model` holds the nodes of the bought building's model (under root's "Model" child). The
    // builder sets the shared Building fields and the scene around it afterwards.
    std::function<Building*(engine::GameObject& root, const BuildingContent& entry, const models::ModelNodes& model,
                            BuildContext& scene)>
        create;
    SlotIcon slotIcon;  // what its slots hold (tokens unless the row says otherwise)
    // Connects the built building to the battle's registry (the armory arms its riflemen); null: nothing.
    std::function<void(Building& building, UnitsManager& units)> joinBattle;
    BuildingRole role = BuildingRole::Other;
    // When the test player buys it, lower first; null: after every ranked kind.
    std::function<int(const Building& building)> buyRank;
    static constexpr int kUnranked = 6;
    // Heard when its buy zone is paid, and when its work is out (a soldier sent, a box down; none: silent).
    GameSound openSound = GameSound::BuildingUnlocked;
    std::optional<GameSound> readySound;
    int BuyRank(const Building& building) const { return buyRank ? buyRank(building) : kUnranked; }
};

struct PoolTemplateKind {
    std::string name;
    // Builds one pooled copy's tree under `root` (models, colliders, behaviours).
    std::function<void(engine::GameObject& root, BuildContext& scene)> build;
};

class ContentRegistry {
  public:
    std::vector<BuildingType> buildingTypes;
    std::vector<PoolTemplateKind> poolTemplates;
    std::vector<std::string> obstacleModels;  // model kinds an obstacle may look like ("none" is always allowed)

    const BuildingType* FindBuildingType(std::string_view name) const;
    const PoolTemplateKind* FindPoolTemplate(std::string_view name) const;
    std::vector<std::string_view> BuildingTypeNames() const;
    std::vector<std::string_view> PoolTemplateNames() const;
    std::vector<std::string_view> ObstacleModelNames() const;  // "none" first
};

}  // namespace outpost::content
