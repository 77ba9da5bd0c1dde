#pragma once
// What content/game.json and content/levels/*.json hold, once read and checked. The scene
// builder turns it into the base scene and the level templates. Units: world units, seconds,
// degrees for yaw (a turn about the up axis).
#include <any>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "combat/weapon_settings.h"
#include "content/animation_loader.h"
#include "platform/math.h"

namespace outpost::content {

struct PlayerContent {
    engine::Vector3 spawn{0.0f, 0.0f, 22.5f};       // where every level puts the player
    std::array<float, 3> speeds{2.5f, 4.5f, 5.5f};  // [units / s] war zone, carrying, otherwise
    std::int32_t rotationSpeed = 8;                 // [1 / s] how fast the model turns to its heading
    std::int32_t maxHealth = 300;                   // [> 0]
    std::int32_t maxBodies = 10;                    // [>= 0] wounded soldiers carried at once
    float offsetBody = 0.2f;                        // [units] height between two carried bodies
    std::int32_t maxTokens = 50;                    // [>= 1] tokens on the back at once
    float regenerationTime = 5.0f;                  // [s, > 0] from the last hit to the first heal
    float healingTimerTickRate = 0.5f;              // [s, > 0] between heal steps
    float drag = 6.0f;                              // [1 / s, >= 0] how fast the body stops on release
    float colliderRadius = 0.4f;                    // [units, > 0]
    float colliderHeight = 1.8f;                    // [units, >= 2 x radius]
};

struct VirtualCameraContent {
    engine::Vector3 followOffset{0.0f, 14.0f, -9.0f};  // [units, world axes] from the followed node
    float fieldOfView = 50.0f;                         // [degrees, vertical]
    float followDamping = 0.0f;                        // [s] 0 follows exactly
};

struct CameraContent {
    VirtualCameraContent player;                     // follows the player and looks at it
    VirtualCameraContent flying;                     // follows the flying point and looks at it
    engine::Vector3 flyingPoint{0.0f, 0.0f, 45.0f};  // where each intro puts the flying point
    float blendTime = 2.0f;                          // [s, >= 0] hand-over between live cameras
};

struct PoolContent {
    std::string tag;           // one of the nine tags the game asks for
    std::string templateName;  // a pool template kind of the registry
    std::int32_t size = 0;     // [>= 1] copies made at start
};

struct BuyZoneContent {
    std::int32_t price = 0;                    // [tokens, >= 0]
    bool showWhenStart = true;                 // the zone is visible when a level starts
    std::vector<std::string> openNextBuyZone;  // ids of the buildings whose zones a purchase reveals
    engine::Vector2 padSize{3.0f, 3.0f};       // [units] x and z of the pad and its trigger volume
};

struct BuildingContent {
    std::string id;                  // unique; what openNextBuyZone names
    std::string type;                // picks the building class from the registry
    std::string title;               // what the buy zone's sign calls it; empty: the id, in capitals
    engine::Vector3 position{0.0f};  // the buy zone's pad centre; the player stands here to pay
    float yaw = 0.0f;
    BuyZoneContent buyZone;
    std::int32_t maxSlots = 5;  // [>= 1]
    float progressTime = 8.0f;  // [s, > 0]
    bool tokenStock = true;
    engine::Vector3 modelOffset{0.0f, 0.0f, -3.2f};  // [units, local] where the bought model stands
    engine::Vector3 footprint{4.2f, 3.0f, 3.2f};     // [units] the model's solid box (navigation too)
    std::any settings;  // what only this type reads, as its row's reader made it; empty: none given
};

// A solid box in the world: walls, sandbags, crates. Navigation goes around every one.
struct ObstacleContent {
    std::string model;             // the look (a model kind), or "none" for an invisible wall
    engine::Vector3 center{0.0f};  // [units] centre of the box
    engine::Vector3 size{1.0f};    // [units, > 0] full extents
    float yaw = 0.0f;
    bool blocksPickup = false;  // on the obstacle layer (9): no wounded soldier is taken across it
};

struct LayerContent {
    std::vector<std::pair<std::string, std::int32_t>> names;     // name -> layer number, file order
    std::vector<std::pair<std::int32_t, std::int32_t>> collide;  // pairs that see each other
    // The layer number of a name, or -1.
    std::int32_t Find(const std::string& name) const;
};

struct GroundContent {
    engine::Vector2 min{-14.0f, -4.0f};  // x, z of the corners [units]
    engine::Vector2 max{14.0f, 66.0f};
    float y = 0.0f;
};

struct UiContent {
    engine::Vector2 winBarPosition{0.0f, -60.0f};  // [ui units] from the top centre
    engine::Vector2 winBarSize{460.0f, 28.0f};
    engine::Vector2 levelTextPosition{0.0f, -110.0f};  // [ui units] from the top centre
    float levelTextSize = 34.0f;
    std::string levelTextFormat = "LEVEL {n}";  // {n}: the level's number, 1 for the first
};

// The scrolling arrow strip on the ground at the front edge of the base.
struct LineContent {
    engine::Vector3 center{0.0f, 0.02f, 25.0f};
    float length = 24.0f;  // [units, > 0] along x
    float width = 0.5f;    // [units, > 0] along z
    float scrollSpeed = 1.0f;
};

// What one kind of soldier template is made with (allied riflemen and their classes, enemies, the
// medic). The figure's look and nodes come from the "soldier" or "medic" model.
struct SoldierTemplateContent {
    float speed = 3.5f;             // [units / s, > 0] the navigation agent (the medic's code sets its own)
    float colliderRadius = 0.35f;   // [units, > 0] the body on the soldier layer, which blasts find
    float colliderHeight = 1.8f;    // [units, >= 2 x radius]
    float assistanceRadius = 1.2f;  // [units, > 0] allies: the pickup volume while fallen
};

struct SoldiersContent {
    SoldierTemplateContent allied;
    SoldierTemplateContent enemy;
    SoldierTemplateContent medic{3.5f, 0.35f, 1.8f, 1.2f};
};

// One weapon template; the list holds one per WeaponType, at the index of its value.
struct WeaponContent {
    std::string type;          // WeaponType by name
    std::string model;         // the weapon's model kind
    std::string animation;     // AnimationSoldier by name: what its carrier plays while fighting
    std::int32_t damage = 25;  // [health points, >= 0] per soldier (and the player) hurt
    float speed = 50.0f;       // [units / s, > 0] flight time = muzzle-target distance / speed
    WeaponSettings settings;   // its kind's own members (grenade and mortar: blast radius, danger zone)
};

// The height curve of one projectile template: progress (0 at launch, 1 at arrival) to a world
// height. Bullets end at the curve's value at 0; shells and grenades fly the whole curve.
struct ProjectileContent {
    std::string templateName;                          // the pool template kind it belongs to
    std::vector<std::pair<float, float>> heightCurve;  // (progress, height), progress ascending
};

// The enemy flag and its win zone, at the far end of the field.
struct FlagContent {
    engine::Vector3 position{0.0f, 0.0f, 60.0f};
    engine::Vector2 winZoneSize{4.0f, 4.0f};  // [units] x and z of the trigger volume
    float upFlagY = 3.5f;                     // [units, > 0] height of the raised flag
};

// A scripted fire source of a level: shoots from `from` to `to` every `recharge` seconds.
struct FireSourceContent {
    std::string weapon = "Riffle";  // Riffle (a tracer that hurts nobody), Grenade or Mortar
    engine::Vector3 from{0.0f};
    engine::Vector3 to{0.0f};
    float recharge = 4.0f;    // [s] between two shots; also the upper end of the first delay
    float timeFly = 1.0f;     // [s, > 0] flight time of every shot
    float radius = 0.0f;      // [units] grenade and mortar: blast radius
    std::int32_t damage = 0;  // [health points] grenade and mortar
};

struct EnemyContent {
    std::string soldierClass = "Soldier";  // SoldierClass by name
    std::string weapon = "Riffle";         // WeaponType by name (what a plain soldier fires)
    engine::Vector3 position{0.0f};
    float yaw = 180.0f;          // enemies face the base by default
    std::int32_t health = 1000;  // [>= 1]
};

struct LevelContent {
    std::string file;  // the file name inside content/levels/
    std::string name;  // shown to designers in messages only
    std::vector<EnemyContent> enemies;
    std::vector<engine::Vector3> soldierPositions;  // allied battle positions, in order of use
    std::vector<engine::Vector3> mortarPositions;
    std::vector<engine::Vector3> dropPositions;
    std::vector<ObstacleContent> obstacles;
    std::vector<FireSourceContent> fireSources;
};

// How long a level should take a player to win, as the balance report measures it: the first
// win's game time from the level's start to its last enemy falling, median over the seeds.
struct PaceContent {
    float minSeconds = 120.0f;  // [s, > 0] quicker than this, the level is too easy
    float maxSeconds = 480.0f;  // [s, > minSeconds] slower than this, too hard or too long
};

struct GameContent {
    std::string dir;  // the content folder it was read from
    PlayerContent player;
    CameraContent cameras;
    std::vector<PoolContent> pools;
    std::vector<BuildingContent> buildings;
    LayerContent layers;
    GroundContent ground;
    std::vector<ObstacleContent> obstacles;  // the base's own (walls, sandbags of the front line)
    UiContent ui;
    LineContent line;
    SoldiersContent soldiers;
    std::vector<WeaponContent> weapons;          // index = WeaponType value
    std::vector<ProjectileContent> projectiles;  // one per projectile pool template
    FlagContent flag;
    PaceContent pace;
    std::vector<std::string> levelFiles;  // play order
    std::vector<LevelContent> levels;     // the same order, read from levelFiles
    AnimationLibrary animations;          // content/animation.json: clips and animator controllers
};

}  // namespace outpost::content
