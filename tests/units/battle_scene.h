/*
 * A BattleOptions value goes into BuildBattle, which sets the layer matrix, bakes the navigation
 * mesh, then makes and links the objects in one build scope and hands back a BattleScene of
 * pointers to them. The template functions only prepare recipes: each build lambda holds its own
 * copy of what it needs and runs when an object is made from the template, so the arguments may be
 * gone by then. Soldiers of both sides get their common parts from BuildFigure. The layer matrix
 * and the query setting are static physics state, shared by whatever scenes run in the process.
 */
#pragma once
// Small battle scenes built in code, shared by the soldiers' tests and the battle benchmark (so
// it holds no test-framework code): a baked navigation mesh, the object pool, the balance bar,
// the edge arrows, the supply drop, a bare player, the units manager with soldier and weapon
// templates made by the factory below, and the level cycle with level templates made from layouts.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "buildings/drop_box_trigger.h"
#include "combat/bullet.h"
#include "combat/grenade.h"
#include "combat/mortar.h"
#include "combat/riffle.h"
#include "combat/sub_machine_gun.h"
#include "combat/weapon.h"
#include "scene/level_cycle_links.h"
#include "core/game_manager.h"
#include "core/global_event_manager.h"
#include "core/global_var.h"
#include "core/level_data.h"
#include "core/level_manager.h"
#include "core/level_storage.h"
#include "core/object_pooler.h"
#include "hud/help_icon.h"
#include "hud/help_indicators.h"
#include "hud/win_bar.h"
#include "platform/animation/animation_clip.h"
#include "platform/animation/animator.h"
#include "platform/animation/particle_system.h"
#include "platform/camera/camera.h"
#include "platform/game_object.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render_model/mesh_renderer.h"
#include "platform/template.h"
#include "platform/ui/ui.h"
#include "platform/world.h"
#include "player/player_controller.h"
#include "units/allied_soldier.h"
#include "units/assistance_trigger.h"
#include "units/enemy_soldier.h"
#include "units/shoot_event.h"
#include "units/soldier_animation.h"
#include "units/units_manager.h"
#include "../support/game_statics.h"  // also built into the battle benchmark

namespace outpost::battle {

// BattleLayers walks layers 0 to 31, so a new number has to stay in that range to be covered by
// its rules.
inline constexpr int kPlayerLayer = 6;
inline constexpr int kObstacleLayer = 9;
inline constexpr int kSoldierLayer = 10;
inline constexpr int kTokenLayer = 11;
inline constexpr int kAssistanceLayer = 12;

// A weapon that only counts: for the tests that look at who fires at whom, not at projectiles.
class CountingWeapon : public Weapon {
  public:
    // The base class is told Riffle whichever slot the weapon fills, so the slot can be told from
    // the object's name but not from this type.
    CountingWeapon() : Weapon(WeaponType::Riffle) {}
    int shots = 0;
    engine::Ref<Soldier> lastTarget;
    bool shownAtLastShot = false;  // the weapon was visible when it fired
    void Shot(engine::Ref<Damageable> targetSoldier) override {
        ++shots;
        // A target that is not a Soldier gives null here while shots still goes up, so a test
        // should look at both.
        lastTarget = dynamic_cast<Soldier*>(targetSoldier.get());
        // This reads the weapon's own active flag, so a hidden parent does not show up in it.
        shownAtLastShot = gameObject().activeSelf();
    }
};

// One clip per value of "AnimState". The firing clips carry the shot events at the frames where a
// shot leaves: a rifle burst twice a second, a throw (hide the grenade as it leaves, show the
// next) every 1.5 s, a mortar round every 3 s.
inline engine::ControllerPtr SoldierController() {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = "Soldier";
    // States are keyed by the enum's integer value, and the default has to be one of those keys;
    // the loop below fills in a clip for each value.
    controller->defaultState = static_cast<int>(AnimationSoldier::Idle);
    for (AnimationSoldier a : EnumValues<AnimationSoldier>::values) {
        auto clip = std::make_shared<engine::AnimationClip>();
        clip->name = "State" + std::to_string(static_cast<int>(a));
        clip->length = 1.0f;
        // Death alone plays once; a looping clip would make a fallen soldier die again and again.
        clip->loop = a != AnimationSoldier::Death;
        if (a == AnimationSoldier::Shot || a == AnimationSoldier::Shot3) {
            clip->length = 0.5f;
            // The clip is half a second long and loops, so shots leave at 0.25 s, 0.75 s, 1.25 s
            // and so on. Events are given as text, so the compiler does not catch a misspelt name.
            clip->events.push_back({0.25f, "Shot"});
        } else if (a == AnimationSoldier::ThrowGrenade) {
            clip->length = 1.5f;
            clip->events.push_back({0.6f, "ShotWithHideWeapon"});
            // The show event has to come before the clip ends. The hand is empty from 0.6 s to 1.2
            // s, and the next grenade is visible for 0.3 s before the loop starts again.
            clip->events.push_back({1.2f, "ShowWeapon"});
        } else if (a == AnimationSoldier::Mortar) {
            clip->length = 3.0f;
            // The first round leaves after 1 s and later ones at 4 s, 7 s and so on, so a test has
            // to step past the first second to see any.
            clip->events.push_back({1.0f, "Shot"});
        }
        controller->states[static_cast<int>(a)] = clip;
    }
    return controller;
}

// The parts every soldier figure shares: collider on the soldiers' layer (blasts find it),
// animator with its driver, the shot events, a rotator with the body and the weapon slot.
struct FigureParts {
    // These pointers are plain views into the figure's object tree; they own nothing and are valid
    // only as long as that figure exists.
    engine::Transform* rotator = nullptr;
    engine::Transform* weaponSlot = nullptr;
    engine::Transform* mortarPoint = nullptr;
    engine::MeshRenderer* body = nullptr;
};

// The soldier component must already be on the root, because its fields are filled in here. The
// mortar point is only returned: each caller stores it in its own soldier type.
inline FigureParts BuildFigure(engine::GameObject& root, const engine::ControllerPtr& controller, Soldier* soldier) {
    FigureParts parts;
    root.setLayer(kSoldierLayer);
    auto* capsule = root.AddComponent<engine::CapsuleCollider>();
    // The centre is half the height, 0.9 of 1.8, which puts the bottom of the capsule at the
    // root's own height, so the root's position is where the feet stand.
    capsule->center = engine::Vector3(0.0f, 0.9f, 0.0f);
    capsule->radius = 0.35f;
    capsule->height = 1.8f;
    auto* animator = root.AddComponent<engine::Animator>();
    animator->controller = controller;
    root.AddComponent<SoldierAnimation>()->animator = animator;
    root.AddComponent<ShootEvent>()->soldier = soldier;
    engine::GameObject* rotator = engine::CreateGameObject("Rotator", &root.transform());
    parts.rotator = &rotator->transform();
    parts.body = rotator->AddComponent<engine::MeshRenderer>();
    parts.body->mesh = engine::PrimitiveMesh::Capsule;
    // The slot hangs under the rotator and turns with the body. The mortar point below hangs under
    // the root, so turning the rotator alone does not move it.
    parts.weaponSlot = &engine::CreateGameObject("WeaponSlot", parts.rotator)->transform();
    parts.weaponSlot->setLocalPosition(engine::Vector3(0.2f, 1.2f, 0.3f));
    parts.mortarPoint = &engine::CreateGameObject("MortarPoint", &root.transform())->transform();
    parts.mortarPoint->setLocalPosition(engine::Vector3(0.0f, 0.0f, 0.8f));
    soldier->rotator = parts.rotator;
    soldier->bodySkinMeshRenderer = parts.body;
    soldier->weaponSlot = parts.weaponSlot;
    return parts;
}

inline engine::TemplatePtr AlliedSoldierTemplate(engine::ControllerPtr controller, float agentSpeed = 3.5f) {
    auto t = std::make_shared<engine::ObjectTemplate>();
    t->name = "AlliedSoldier";
    // Copies made from this template share one controller, since the lambda holds the shared
    // pointer and not a clone of the clips.
    t->build = [controller, agentSpeed](engine::GameObject& root) {
        // The soldier first, so that GetComponent<AlliedSoldier> and GetComponent<Soldier> agree.
        auto* soldier = root.AddComponent<AlliedSoldier>();
        FigureParts parts = BuildFigure(root, controller, soldier);
        soldier->mortarPoint = parts.mortarPoint;
        auto* agent = root.AddComponent<engine::NavMeshAgent>();
        agent->speed = agentSpeed;
        // The agent starts switched off, so a new copy is not steered by the navigation mesh until
        // something enables it.
        agent->setEnabled(false);
        soldier->navMeshAgent = agent;
        soldier->helpIcon = root.AddComponent<HelpIcon>();
        // The volume needs an object of its own because a layer belongs to a whole object: the
        // root is on the soldiers' layer, while this child has to be on the one that meets the
        // player.
        engine::GameObject* assistance = engine::CreateGameObject("Assistance", &root.transform());
        assistance->setLayer(kAssistanceLayer);
        auto* volume = assistance->AddComponent<engine::SphereCollider>();
        volume->setIsTrigger(true);
        volume->radius = 1.2f;
        // The volume also starts off, so a soldier who has just been made cannot react to a player
        // standing on the spot.
        volume->setEnabled(false);
        soldier->assistanceTrigger = volume;
        assistance->AddComponent<AssistanceTrigger>()->alliedSoldier = soldier;
    };
    return t;
}

struct EnemyLayout {
    // Positions in the layouts are world positions. LevelTemplate sets them after parenting, so
    // moving the level's root beforehand would not shift them.
    engine::Vector3 position{0.0f, 0.0f, 45.0f};
    SoldierClass soldierClass = SoldierClass::Soldier;
    WeaponType weaponType = WeaponType::Riffle;
    std::int32_t maxHealth = 1000;
};

// A default layout has one drop point and no enemies, so a test that needs a fight must add them.
struct LevelLayout {
    std::string name = "Level";
    std::vector<engine::Vector3> soldierPositions;
    std::vector<engine::Vector3> mortarPositions;
    std::vector<engine::Vector3> dropPositions{{0.0f, 0.0f, 15.0f}};
    std::vector<EnemyLayout> enemies;
};

inline engine::TemplatePtr LevelTemplate(const LevelLayout& layout, engine::ControllerPtr controller) {
    auto t = std::make_shared<engine::ObjectTemplate>();
    t->name = layout.name;
    // The layout is captured by value, so the caller may change or discard its own copy before the
    // level is built.
    t->build = [layout, controller](engine::GameObject& root) {
        auto* data = root.AddComponent<LevelData>();
        // Makes one child per position and appends it to the given list in the same order, so
        // index i in the layout is index i in LevelData. Names carry the index too, such as
        // "DropPos0".
        auto markers = [&root](const std::vector<engine::Vector3>& at, const char* name,
                               std::vector<engine::Ref<engine::Transform>>& out) {
            for (std::size_t i = 0; i < at.size(); ++i) {
                engine::GameObject* m = engine::CreateGameObject(name + std::to_string(i), &root.transform());
                m->transform().setPosition(at[i]);
                out.emplace_back(&m->transform());
            }
        };
        markers(layout.soldierPositions, "SoldierPos", data->soldierTransPos);
        markers(layout.mortarPositions, "MortarPos", data->mortarTransPos);
        markers(layout.dropPositions, "DropPos", data->dropTransPos);
        for (std::size_t i = 0; i < layout.enemies.size(); ++i) {
            const EnemyLayout& e = layout.enemies[i];
            engine::GameObject* o = engine::CreateGameObject("Enemy" + std::to_string(i), &root.transform());
            o->transform().setPosition(e.position);
            // Enemies look along negative z, back from their default z of 45 towards the default
            // drop point at 15.
            o->transform().setRotation(engine::LookRotation(engine::Vector3(0.0f, 0.0f, -1.0f)));
            auto* enemy = o->AddComponent<EnemySoldier>();
            FigureParts parts = BuildFigure(*o, controller, enemy);
            enemy->mortarPoint = parts.mortarPoint;
            enemy->soldierClass = e.soldierClass;
            enemy->weaponType = e.weaponType;
            enemy->maxHealth = e.maxHealth;
            // Added in layout order, which is what lets BattleScene::Enemy(i) stand for the i-th
            // entry of the layout.
            data->enemySoldiers.emplace_back(enemy);
        }
        data->bulletEnv = engine::CreateGameObject("BulletEnv", &root.transform());
    };
    return t;
}

// Weapon templates by WeaponType index. Counting weapons name their type in the object's name.
inline std::vector<engine::TemplatePtr> CountingWeaponTemplates() {
    std::vector<engine::TemplatePtr> out;
    const AnimationSoldier animations[] = {AnimationSoldier::Shot, AnimationSoldier::ThrowGrenade,
                                           AnimationSoldier::Mortar, AnimationSoldier::Shot3};
    // The same i picks the animation and the place in the list, so a further weapon type needs
    // both a longer array and a higher limit here.
    for (int i = 0; i < 4; ++i) {
        auto t = std::make_shared<engine::ObjectTemplate>();
        t->name = "Weapon" + std::to_string(i);
        // Taken into a local so that the lambda can hold a copy; the array itself is gone by the
        // time the template is built.
        const AnimationSoldier animation = animations[i];
        t->build = [animation](engine::GameObject& root) {
            auto* w = root.AddComponent<CountingWeapon>();
            w->animationSoldier = animation;
            w->startPoint = &engine::CreateGameObject("Muzzle", &root.transform())->transform();
        };
        out.push_back(t);
    }
    return out;
}

// The game's four weapon kinds, firing pooled projectiles.
inline std::vector<engine::TemplatePtr> RealWeaponTemplates() {
    std::vector<engine::TemplatePtr> out;
    // The order of the calls to make gives each template its index, so it has to match WeaponType
    // and the order used by the counting weapons. The reference to the list is used only during
    // this function.
    auto make = [&out](const char* name, auto build) {
        auto t = std::make_shared<engine::ObjectTemplate>();
        t->name = name;
        t->build = build;
        out.push_back(t);
    };
    make("Riffle", [](engine::GameObject& root) {
        auto* w = root.AddComponent<Riffle>();
        w->animationSoldier = AnimationSoldier::Shot;
        w->startPoint = &engine::CreateGameObject("Muzzle", &root.transform())->transform();
    });
    make("Grenade", [](engine::GameObject& root) {
        auto* w = root.AddComponent<Grenade>();
        w->animationSoldier = AnimationSoldier::ThrowGrenade;
        // The grenade has no muzzle child: it leaves from the place of the weapon object itself.
        w->startPoint = &root.transform();
    });
    make("Mortar", [](engine::GameObject& root) {
        auto* w = root.AddComponent<Mortar>();
        w->animationSoldier = AnimationSoldier::Mortar;
        w->startPoint = &engine::CreateGameObject("Muzzle", &root.transform())->transform();
    });
    make("MachineGun", [](engine::GameObject& root) {
        auto* w = root.AddComponent<SubMachineGun>();
        w->animationSoldier = AnimationSoldier::Shot3;
        w->startPoint = &engine::CreateGameObject("Muzzle", &root.transform())->transform();
    });
    return out;
}

inline engine::TemplatePtr ProjectileTemplate(const char* name, float arcHeight) {
    auto t = std::make_shared<engine::ObjectTemplate>();
    t->name = name;
    t->build = [arcHeight](engine::GameObject& root) {
        auto* b = root.AddComponent<Bullet>();
        // The keys start at 1.2, rise by arcHeight at the middle and end at 0. An arc of 3 gives
        // 1.2, 4.2, 0, and an arc of 8 gives 1.2, 9.2, 0. With an arc of 0 the first two keys are
        // level and the drop comes in the second half.
        b->animationCurve = engine::AnimationCurve({{0.0f, 1.2f}, {0.5f, 1.2f + arcHeight}, {1.0f, 0.0f}});
    };
    return t;
}

inline engine::TemplatePtr EffectTemplate(const char* name) {
    auto t = std::make_shared<engine::ObjectTemplate>();
    t->name = name;
    t->build = [](engine::GameObject& root) { root.AddComponent<engine::ParticleSystem>(); };
    return t;
}

inline engine::TemplatePtr TokenTemplate() {
    auto t = std::make_shared<engine::ObjectTemplate>();
    t->name = "Token";
    t->build = [](engine::GameObject& root) {
        // With this layer and the trigger flag below, a token reports the player's touch without
        // blocking anyone.
        root.setLayer(kTokenLayer);
        auto* box = root.AddComponent<engine::BoxCollider>();
        box->setIsTrigger(true);
        box->size = engine::Vector3(0.4f, 0.1f, 0.4f);
    };
    return t;
}

struct BattleOptions {
    std::vector<LevelLayout> levels{LevelLayout{}};
    // This switches the weapon templates and the projectile pools together; real weapons without
    // their pools would have nothing to fire.
    bool realWeapons = false;  // the game's weapons and projectiles instead of counting weapons
    // Used only with real weapons, for six pools of shells, bursts and danger marks, so the
    // default of 64 makes 384 objects.
    int projectilePool = 64;   // copies of each projectile pool
    int tokenPool = 40;
    float alliedSpeed = 3.5f;  // [world units / second] the allies' agents
    // These boxes go into the bake and nowhere else: they get no collider, and they have no effect
    // when bake is false.
    std::vector<engine::NavMeshBox> obstacles;
    bool bake = true;
};

// The raw pointers belong to the world passed to BuildBattle and must not be used after it is
// gone. Only the controller and the storage are kept alive by this struct.
struct BattleScene {
    engine::ControllerPtr controller;
    GameManager* gameManager = nullptr;
    LevelManager* levelManager = nullptr;
    UnitsManager* units = nullptr;
    ObjectPooler* pooler = nullptr;
    WinBar* winBar = nullptr;
    engine::Image* winFill = nullptr;
    HelpIndicators* helpIndicators = nullptr;
    DropBoxTrigger* drop = nullptr;
    PlayerController* player = nullptr;
    std::shared_ptr<Storage> storage;

    // The level is loaded in the first frame, so Level() and Enemy() are for use after the world
    // has been stepped once. Enemy() goes straight through the pointer with no null check.
    LevelData* Level() const { return levelManager->levelData.get(); }
    EnemySoldier* Enemy(std::size_t i) const { return dynamic_cast<EnemySoldier*>(Level()->enemySoldiers.at(i).get()); }
    AlliedSoldier* Ally(std::size_t i) const { return units->alliedSoldiers.at(i).get(); }
    int AlliesInPlay() const {
        int n = 0;
        // Each test adds 0 or 1, and an empty reference counts as 0 because IsShow is then not
        // called.
        for (const auto& s : units->alliedSoldiers) n += s && s->IsShow();
        return n;
    }
};

// The soldiers' and arrows' trigger volumes react to the player alone, as the game's layer
// matrix has it; blasts and bullets look for soldiers by query.
inline void BattleLayers() {
    // The matrix is static, so it is reset first; otherwise the pairs ignored by an earlier scene
    // would still hold in this one.
    engine::Physics::ResetLayerMatrix();
    // Each of the two trigger layers ignores 31 of the 32 layers, itself included, so tokens do
    // not set off one another or the assistance volumes.
    for (int trigger : {kAssistanceLayer, kTokenLayer})
        for (int other = 0; other < 32; ++other)
            if (other != kPlayerLayer) engine::Physics::IgnoreLayerCollision(trigger, other, true);
    // Soldiers stand in one another's way only through the navigation mesh.
    engine::Physics::IgnoreLayerCollision(kSoldierLayer, kSoldierLayer, true);
    // The player walks through soldiers' bodies but still meets their assistance volumes, which
    // are on another layer.
    engine::Physics::IgnoreLayerCollision(kSoldierLayer, kPlayerLayer, true);
    // With triggers left out, a query for soldiers cannot be answered by a token or an assistance
    // volume in the way.
    engine::Physics::setQueriesHitTriggers(false);
}

// Builds the scene in one build scope; the first frame (every start, the first level's load) has
// not been stepped yet.
inline BattleScene BuildBattle(engine::World& w, const BattleOptions& options) {
    BattleScene s;
    BattleLayers();
    s.controller = SoldierController();
    // The baked ground is 40 units wide and 75 long. The default enemy at z 45 and the drop at 15
    // lie inside it; a layout that goes beyond needs wider bounds here. Without a bake the world
    // keeps the mesh it already has.
    if (options.bake) {
        engine::NavMeshBuildSettings nav;
        nav.groundMin = {-20.0f, -5.0f};
        nav.groundMax = {20.0f, 70.0f};
        w.navigation().Bake(nav, options.obstacles);
    }
    // Inside this scope components are added first and their links are set afterwards, so many are
    // half wired until EndBuild. Stepping the world before then would run them with null fields.
    w.BeginBuild();
    engine::GameObject* cameraObject = w.CreateGameObject("MainCamera");
    cameraObject->transform().setPosition(engine::Vector3(0.0f, 14.0f, 13.0f));
    // The view direction meets the ground at z 22: from height 14 and z 13 it goes down 14 while
    // moving 9 forward. That lies between the default drop point and the enemies.
    cameraObject->transform().setRotation(engine::LookRotation(engine::Vector3(0.0f, -14.0f, 9.0f)));
    cameraObject->AddComponent<engine::Camera>();

    engine::GameObject* poolerObject = w.CreateGameObject("ObjectPooler");
    s.pooler = poolerObject->AddComponent<ObjectPooler>();
    // A pool is its name, its template and the number of copies. Names are looked up as text, so
    // they have to match what the game code asks for.
    s.pooler->pools.push_back({"Token", TokenTemplate(), options.tokenPool});
    s.pooler->pools.push_back({ObjectPooler::SpawnEffect, EffectTemplate("SpawnEffect"), 8});
    s.pooler->pools.push_back({ObjectPooler::ExplosionClouds, EffectTemplate("Clouds"), 2});
    // Counting weapons launch nothing, so their scenes skip these pools and are cheaper to build.
    if (options.realWeapons) {
        // The arc is what tells the three projectiles apart: 0 for the bullet, 3 for the grenade
        // and 8 for the mortar shell.
        s.pooler->pools.push_back(
            {ObjectPooler::RiffleBullet, ProjectileTemplate("Bullet", 0.0f), options.projectilePool});
        s.pooler->pools.push_back(
            {ObjectPooler::GrenadeBullet, ProjectileTemplate("GrenadeShell", 3.0f), options.projectilePool});
        s.pooler->pools.push_back(
            {ObjectPooler::MortarBullet, ProjectileTemplate("MortarShell", 8.0f), options.projectilePool});
        s.pooler->pools.push_back(
            {ObjectPooler::GrenadeExplosion, EffectTemplate("GrenadeBurst"), options.projectilePool});
        s.pooler->pools.push_back(
            {ObjectPooler::MortarExplosion, EffectTemplate("MortarBurst"), options.projectilePool});
        s.pooler->pools.push_back({"DangerZoneParticle", EffectTemplate("DangerZone"), options.projectilePool});
    }

    engine::GameObject* canvas = w.CreateGameObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* back = w.CreateGameObject("WinBarBack", &canvas->transform());
    auto* backRect = back->AddComponent<engine::RectTransform>();
    backRect->sizeDelta = {400.0f, 30.0f};
    s.winFill = w.CreateGameObject("WinBarFill", &back->transform())->AddComponent<engine::Image>();
    auto* shield = w.CreateGameObject("Shield", &back->transform())->AddComponent<engine::RectTransform>();
    // Added once its parts exist, so that the links below can be set at once. The shield and the
    // fill are both children of the back and move with it.
    s.winBar = back->AddComponent<WinBar>();
    s.winBar->backround = backRect;
    s.winBar->frontImage = s.winFill;
    s.winBar->playerShield = shield;
    s.helpIndicators = w.CreateGameObject("HelpIndicators", &canvas->transform())->AddComponent<HelpIndicators>();

    engine::GameObject* dropObject = w.CreateGameObject("Drop");
    s.drop = dropObject->AddComponent<DropBoxTrigger>();
    engine::GameObject* box = w.CreateGameObject("DropBox", &dropObject->transform());
    // Only the box is hidden. The trigger component is on the parent, which stays active and can
    // still run and bring the box out.
    box->SetActive(false);
    s.drop->dropBoxGO = box;
    s.drop->helpIcon = box->AddComponent<HelpIcon>();

    // A bare player: a body on its layer and the controller (no stack or health needed here).
    engine::GameObject* playerObject = w.CreateGameObject("Player");
    playerObject->setLayer(kPlayerLayer);
    playerObject->AddComponent<engine::Rigidbody>();
    auto* capsule = playerObject->AddComponent<engine::CapsuleCollider>();
    // As with the soldiers, the centre is half the height, so the player's position is at the
    // feet.
    capsule->center = engine::Vector3(0.0f, 1.0f, 0.0f);
    capsule->radius = 0.4f;
    capsule->height = 2.0f;
    w.CreateGameObject("Model", &playerObject->transform());
    auto* laying = w.CreateGameObject("LayingPoints", &playerObject->transform());
    laying->transform().setLocalPosition(engine::Vector3(0.0f, 1.5f, 0.0f));
    s.player = playerObject->AddComponent<PlayerController>();
    s.player->layingPoints = &laying->transform();

    engine::GameObject* unitsObject = w.CreateGameObject("UnitsManager");
    s.units = unitsObject->AddComponent<UnitsManager>();
    s.units->alliedSoldierTemplate = AlliedSoldierTemplate(s.controller, options.alliedSpeed);
    // Both lists have four entries in the same WeaponType order, so a soldier's weapon type picks
    // the matching slot in either mode.
    s.units->weaponTemplates = options.realWeapons ? RealWeaponTemplates() : CountingWeaponTemplates();
    s.units->helpIndicators = s.helpIndicators;
    s.units->winBar = s.winBar;
    // The link is made here because the drop is built before the units manager exists.
    if (s.drop) s.drop->ServeUnits(*s.units);

    // Last, so that its start (which generates the first level) follows every other start.
    s.storage = std::make_shared<Storage>();
    // The templates keep the order of options.levels, so the first layout is the first level in
    // the storage.
    for (const LevelLayout& level : options.levels) s.storage->levels.push_back(LevelTemplate(level, s.controller));
    engine::GameObject* managers = w.CreateGameObject("GameManager");
    s.levelManager = managers->AddComponent<LevelManager>();
    s.levelManager->storage = s.storage;
    s.gameManager = managers->AddComponent<GameManager>();
    s.gameManager->levelManager = s.levelManager;
    s.gameManager->playerController = s.player;
    ConnectLevelCycle(*s.levelManager, nullptr);
    w.EndBuild();
    return s;
}

// Positions along the allied line, `count` of them from x = -(count - 1) / 2 * spacing.
inline std::vector<engine::Vector3> Line(int count, float z, float spacing = 1.5f) {
    std::vector<engine::Vector3> out;
    // The line is centred on x = 0. Four at the default spacing stand at -2.25, -0.75, 0.75 and
    // 2.25, and three at -1.5, 0 and 1.5. One stands at 0, and a count of zero or less gives an
    // empty list.
    for (int i = 0; i < count; ++i)
        out.emplace_back((static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * spacing, 0.0f, z);
    return out;
}

using outpost::testing::ResetGameStatics;

}  // namespace outpost::battle
