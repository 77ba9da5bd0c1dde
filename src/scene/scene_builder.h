#pragma once
// Turns checked content into the running game: the base scene (ground, walls, the line, cameras,
// the pools, the player, the buildings with their buy zones, the interface, and the game and
// level managers) and one object template per level. Everything of the base is made inside one
// build scope, so every creation step runs before any start step, and the game manager's start
// (which generates the first level) comes after every other start.
#include <memory>
#include <string>
#include <vector>

#include "content/content_registry.h"
#include "content/game_content.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/object.h"
#include "platform/template.h"

namespace engine {
class World;
class Text;
class GameObject;
}  // namespace engine

namespace outpost {
class Building;
class BuyZone;
class CameraController;
class GameManager;
class LevelManager;
class ObjectPooler;
class PlayerController;
class Storage;
class WinBar;
class UnitsManager;
class HelpIndicators;
class DropBoxTrigger;
class FuckingFlag;
}  // namespace outpost

namespace outpost::scene {

// The screen the interface is laid out for [pixels]: a phone held upright. Overlays scale from it
// to any window (a small one, landscape, a large phone).
inline constexpr engine::Vector2 kHudReference{720.0f, 1280.0f};

// What the builder made, for the app (summaries, hashes) and for tests. Its BuildContext part is
// what the building and pool rows' factories get while the scene is being made.

struct SceneContext : content::BuildContext {
    engine::World* world = nullptr;
    const content::ContentRegistry* registry = nullptr;

    std::shared_ptr<Storage> storage;  // the level templates in play order

    engine::Ref<GameManager> gameManager;
    engine::Ref<LevelManager> levelManager;
    engine::Ref<ObjectPooler> pooler;
    engine::Ref<CameraController> cameraController;
    engine::Ref<PlayerController> player;
    engine::Ref<WinBar> winBar;
    engine::Ref<engine::Text> levelText;
    // In content order; entry i belongs to content->buildings[i].
    std::vector<engine::Ref<Building>> buildings;
    std::vector<const content::BuildingType*> buildingTypes;  // each building's row; null for an unknown type
    std::vector<engine::Ref<BuyZone>> buyZones;
    // The battle's persistent pieces.
    engine::Ref<UnitsManager> unitsManager;
    engine::Ref<HelpIndicators> helpIndicators;
    engine::Ref<DropBoxTrigger> dropBox;
    engine::Ref<FuckingFlag> flag;
    engine::TemplatePtr alliedSoldierTemplate;

    // Navigation: the ground and the base's boxes; each level adds its own when it is built.
    engine::NavMeshBuildSettings navSettings;
    std::vector<engine::NavMeshBox> baseObstacles;
};

// Applies the content's layer matrix: only the listed pairs see each other.
void ApplyLayerMatrix(const content::LayerContent& layers);

// Builds one level template: a root with LevelData, the markers of battle, mortar and drop
// positions, the level's obstacles and its enemies. Copying it in bakes the navigation mesh from
// the ground and the base's and the level's boxes.
engine::TemplatePtr MakeLevelTemplate(const content::LevelContent& level, const SceneContext& scene);

// Builds the base scene into `world` (which must be current). `content` and `registry` must
// outlive the returned context's use of them.
std::unique_ptr<SceneContext> BuildGameScene(engine::World& world, const content::GameContent& content,
                                             const content::ContentRegistry& registry);

}  // namespace outpost::scene
