/*
 * Assembles the fighting part of a level: soldiers, weapons, fire sources, the medic, the supply
 * drop, the flag with its win zone and the edge arrows. BuildBattle makes the one-off objects,
 * links them to each other and leaves pointers to the main ones in the SceneContext. Allied
 * soldiers, weapons and arrows become templates instead, whose build functions fill in a root
 * object handed to them. Every figure goes through BuildFigure and then WireSoldier, so allies,
 * enemies and the medic share one setup. BuildBattle reads the scene's buildings, their types and
 * the win bar, so these must be filled in before it runs.
 */
#include "scene/effect_builder.h"
#include "scene/battle_builder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "buildings/building.h"
#include "platform/animation/animation.h"
#include "buildings/drop_box_trigger.h"
#include "combat/bullet_enviroment.h"
#include "combat/weapon.h"
#include "combat/weapon_kinds.h"
#include "content/content_loader.h"
#include "models/models.h"
#include "scene/scene_builder.h"
#include "core/level_data.h"
#include "capture/fucking_flag.h"
#include "hud/help_icon.h"
#include "hud/help_indicators.h"
#include "capture/win_trigger.h"
#include "platform/animation/animator.h"
#include "platform/animation/particle_system.h"
#include "platform/game_object.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/render_model/mesh_renderer.h"
#include "platform/ui/ui.h"
#include "readout/presentation.h"
#include "platform/world.h"
#include "units/allied_medic.h"
#include "units/allied_soldier.h"
#include "units/assistance_trigger.h"
#include "units/enemy_soldier.h"
#include "units/shoot_event.h"
#include "units/soldier_animation.h"
#include "units/units_manager.h"

namespace outpost::scene {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// The object is made in the parent's own world and under its transform, so the position is an
// offset from the parent; left out, the child sits at the parent's origin.
GameObject* Child(GameObject& parent, std::string name, Vector3 localPosition = Vector3(0.0f)) {
    GameObject* o = parent.world().CreateGameObject(std::move(name), &parent.transform());
    o->transform().setLocalPosition(localPosition);
    return o;
}

// The position in the list becomes the enum's value, so the list must keep the enum's order and
// the enum must count from zero without gaps: a match on the third name gives the value 2. A name
// that is not in the list, or differs in case, gives the fallback with no report.
template <class E>
E EnumByName(std::span<const std::string_view> names, const std::string& name, E fallback) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<E>(i);
    return fallback;
}

// Unlike EnumByName, this takes the value stored beside the name, so the order of the content's
// list does not matter. An unknown name gives Shot.
AnimationSoldier SoldierAnimationByName(const std::string& name) {
    for (const content::AnimStateName& n : content::AnimStateEnum("AnimationSoldier"))
        if (n.name == name) return static_cast<AnimationSoldier>(n.value);
    return AnimationSoldier::Shot;
}

// The renderer whose material the hit flash tints: one that draws with the figure's shared body
// material (the model gives every body part that one material).
engine::MeshRenderer* BodyRenderer(GameObject& root, const models::ModelNodes& nodes) {
    std::vector<engine::MeshRenderer*> renderers;
    root.GetComponentsInChildren<engine::MeshRenderer>(renderers);
    // The first match wins. The null check matters when the model has no body material: without
    // it, a renderer that has no material either would count as a match.
    for (auto* r : renderers)
        if (r->material && r->material == nodes.bodyMaterial) return r;
    return nullptr;
}

// What every figure shares: the animator on the root (clip tracks find their nodes under it), the
// animation driver, the shot events and a body that blasts find on the soldier layer.
struct Figure {
    models::ModelNodes nodes;
    engine::Animator* animator = nullptr;
    SoldierAnimation* animation = nullptr;
    ShootEvent* shootEvent = nullptr;
};

// Adds what does not depend on the kind of soldier. The caller then adds its own soldier component
// and passes the result to WireSoldier; until that is done the shot events have no soldier to
// report to.
Figure BuildFigure(GameObject& root, std::string_view model, models::Team team,
                   const content::SoldierTemplateContent& t, const content::GameContent& content, int soldierLayer) {
    Figure f;
    root.setLayer(soldierLayer);
    f.nodes = models::Build(root, model, team);
    f.animator = root.AddComponent<engine::Animator>();
    // All figures, the medic included, look up the same "soldier" controller.
    f.animator->controller = content.animations.FindController("soldier");
    f.animation = root.AddComponent<SoldierAnimation>();
    f.animation->animator = f.animator;
    f.shootEvent = root.AddComponent<ShootEvent>();
    // The body is a trigger volume: blasts find it by query, and it never stands in the player's way.
    auto* body = root.AddComponent<engine::CapsuleCollider>();
    body->setIsTrigger(true);
    body->radius = t.colliderRadius;
    body->height = t.colliderHeight;
    // Raising the centre by half the height stands the volume on the root's origin instead of
    // around it: a height of 1.8 puts the centre at 0.9.
    body->center = Vector3(0.0f, t.colliderHeight * 0.5f, 0.0f);
    return f;
}

// Links both ways: the soldier gets the model's nodes, and the shot events get the soldier. The
// model must already be built under `root`, because the body renderer is searched for there. The
// Figure is only a carrier and is not needed afterwards.
void WireSoldier(Soldier& s, const Figure& f, GameObject& root) {
    s.rotator = f.nodes.rotator;
    s.weaponSlot = f.nodes.weaponSlot;
    s.bodySkinMeshRenderer = BodyRenderer(root, f.nodes);
    f.shootEvent->soldier = &s;
}

// An arrow of the edge indicators: a round badge with the thing's sign.
engine::TemplatePtr ArrowTemplate(std::string name, std::string sprite, engine::Color color) {
    auto t = std::make_shared<engine::ObjectTemplate>();
    t->name = name;
    // The sprite name and colour are captured by value, since the build runs after this function
    // has returned.
    t->build = [sprite, color](GameObject& root) {
        auto* rt = root.AddComponent<engine::RectTransform>();
        // Both anchors share one point, so the badge keeps its own size whatever the size of its
        // parent, and the centred pivot makes its position that of its middle.
        rt->anchorMin = rt->anchorMax = {0.0f, 0.0f};
        rt->pivot = {0.5f, 0.5f};
        rt->sizeDelta = {72.0f, 72.0f};
        auto* back = root.AddComponent<engine::Image>();
        back->sprite = "circle";
        back->color = {0.05f, 0.05f, 0.08f, 0.8f};
        GameObject* sign = Child(root, "Sign");
        auto* srt = sign->AddComponent<engine::RectTransform>();
        srt->anchorMin = srt->anchorMax = {0.5f, 0.5f};
        srt->sizeDelta = {44.0f, 44.0f};
        auto* img = sign->AddComponent<engine::Image>();
        img->sprite = sprite;
        img->color = color;
    };
    return t;
}

// Keys to slopes: the mean of the neighbouring secants, flattened at a turn and limited so that
// the curve never overshoots the keys (Fritsch-Carlson).
std::vector<engine::Keyframe> MonotoneKeys(const std::vector<std::pair<float, float>>& points) {
    const std::size_t n = points.size();
    std::vector<engine::Keyframe> keys(n);
    // There is one secant between each two neighbours, so n points give n - 1. The size is
    // unsigned: without the guard, n = 0 would wrap round to a huge count.
    std::vector<float> secant(n > 1 ? n - 1 : 0);
    // The first values (the curve's time) must rise strictly from point to point, as their
    // difference is the divisor here.
    for (std::size_t i = 0; i + 1 < n; ++i)
        secant[i] = (points[i + 1].second - points[i].second) / (points[i + 1].first - points[i].first);
    for (std::size_t i = 0; i < n; ++i) {
        float m = 0.0f;
        if (n > 1) {
            // An end key has a neighbour on one side only and takes that secant as its slope. A
            // single point keeps the slope 0.
            if (i == 0) m = secant[0];
            else if (i == n - 1) m = secant[n - 2];
            else if (secant[i - 1] * secant[i] > 0.0f) {
                // Reached only when both secants have the same sign. Secants 4 and 1 give a mean
                // of 2.5, under the limit of 3, so it stands; 10 and 1 give 5.5, which is cut to
                // 3. With 4 and -1, or with a flat side, the slope stays 0 and the key is a level
                // point of the curve.
                m = 0.5f * (secant[i - 1] + secant[i]);
                const float limit = 3.0f * std::min(std::fabs(secant[i - 1]), std::fabs(secant[i]));
                m = std::clamp(m, -limit, limit);
            }
        }
        // The same slope goes in and out of the key, so the curve passes through it without a
        // corner.
        keys[i] = {points[i].first, points[i].second, m, m};
    }
    return keys;
}

}  // namespace

// Takes the first projectile of this template name that has at least two points, since fewer make
// no curve. Without one, the height is a constant 1.2 from time 0 to 1.
engine::AnimationCurve HeightCurve(const content::GameContent& content, std::string_view templateName) {
    for (const content::ProjectileContent& p : content.projectiles)
        if (p.templateName == templateName && p.heightCurve.size() >= 2)
            return engine::AnimationCurve(MonotoneKeys(p.heightCurve));
    return engine::AnimationCurve::Linear(0.0f, 1.2f, 1.0f, 1.2f);
}

// Turns the weapon's radius into the effect size whose reach equals it, so that the blast is drawn
// as wide as the radius in the content. Entries with a zero radius are passed over, and with no
// match the caller's fallback is returned unscaled.
float BlastEffectSize(const content::GameContent& content, std::string_view weaponType, float fallback) {
    for (const content::WeaponContent& w : content.weapons)
        if (w.type == weaponType && w.settings.radius > 0.0f) return w.settings.radius / kBlastReachPerSize;
    return fallback;
}

// The layers are looked up now and captured as numbers, so the build does not need the
// SceneContext. The content is captured as a pointer and read at each build, so it must outlive
// the template.
engine::TemplatePtr MakeAlliedSoldierTemplate(const SceneContext& scene) {
    auto t = std::make_shared<engine::ObjectTemplate>();
    t->name = "AlliedSoldier";
    const content::GameContent* content = scene.content;
    const int soldierLayer = scene.Layer("Soldier");
    const int pickupLayer = scene.Layer("Pickup");
    t->build = [content, soldierLayer, pickupLayer](GameObject& root) {
        const content::SoldierTemplateContent& c = content->soldiers.allied;
        Figure f = BuildFigure(root, "soldier", SoldierOwn::Allied, c, *content, soldierLayer);
        auto* agent = root.AddComponent<engine::NavMeshAgent>();
        agent->speed = c.speed;
        agent->radius = c.colliderRadius;
        // The agent starts switched off; nothing in this build enables it.
        agent->setEnabled(false);
        auto* icon = root.AddComponent<HelpIcon>();
        // The pickup volume on its own object, on a layer only the player reaches.
        GameObject* assist = Child(root, "Assistance");
        assist->setLayer(pickupLayer);
        auto* sphere = assist->AddComponent<engine::SphereCollider>();
        sphere->setIsTrigger(true);
        sphere->radius = c.assistanceRadius;
        sphere->center = Vector3(0.0f, 0.5f, 0.0f);
        // Also off at first, so a newly built soldier cannot be picked up until the collider is
        // enabled through the soldier's assistanceTrigger.
        sphere->setEnabled(false);
        auto* soldier = root.AddComponent<AlliedSoldier>();
        WireSoldier(*soldier, f, root);
        soldier->navMeshAgent = agent;
        soldier->assistanceTrigger = sphere;
        soldier->helpIcon = icon;
        soldier->mortarPoint = f.nodes.mortarPoint;
        // The trigger component sits beside the sphere on the child, not on the root, so it needs
        // its own pointer back to the soldier.
        auto* trigger = assist->AddComponent<AssistanceTrigger>();
        trigger->alliedSoldier = soldier;
    };
    return t;
}

// One template per weapon in the content, in the content's order.
std::vector<engine::TemplatePtr> MakeWeaponTemplates(const SceneContext& scene) {
    std::vector<engine::TemplatePtr> out;
    for (const content::WeaponContent& w : scene.content->weapons) {
        auto t = std::make_shared<engine::ObjectTemplate>();
        t->name = "Weapon " + w.type;
        // The whole content row is copied into the build function, so these templates do not
        // depend on the content staying alive, unlike the allied soldier's.
        t->build = [w](GameObject& root) {
            // The content names one of the rows' weapon models.
            const models::KindModel look = FindWeaponLook(w.model);
            // A model name without a look leaves the nodes empty: the weapon still works but has
            // no model, and its muzzle is made on the next line, 0.8 along z from the root.
            models::ModelNodes nodes = look ? look(root) : models::ModelNodes{};
            engine::Transform* muzzle = nodes.muzzle ? nodes.muzzle : &Child(root, "Muzzle", {0, 0, 0.8f})->transform();
            // Passed as a function so that the weapon's kind decides whether a flash is made at
            // all. It refers to local variables of this build, so it is meant to be called while
            // kind.create runs, not kept for later.
            auto flash = [&]() {
                GameObject* o = Child(muzzle->gameObject(), "MuzzleFlash");
                return AddEffect(*o, engine::ParticleSystem::Kind::Flash, 0.08f, 0.5f, {1.0f, 0.85f, 0.4f, 1.0f});
            };
            const WeaponKind& kind = WeaponKindOf(EnumByName(content::kWeaponTypes, w.type, WeaponType::Riffle));
            Weapon* weapon = kind.create(root, WeaponSetup{w.settings, flash});
            // These fields are common to all kinds and are set after creation, so they replace
            // whatever the kind's create function put there.
            weapon->animationSoldier = SoldierAnimationByName(w.animation);
            weapon->damage = w.damage;
            weapon->speed = w.speed;
            weapon->startPoint = muzzle;
        };
        out.push_back(std::move(t));
    }
    return out;
}

// Fills in an object the caller has already made, where allies are built from a template. Each
// call adds an entry to the level's enemy list, so it must run once per enemy.
void BuildEnemy(GameObject& enemy, const content::EnemyContent& entry, LevelData& level,
                const content::GameContent& content, int soldierLayer) {
    Figure f = BuildFigure(enemy, "soldier", SoldierOwn::Enemy, content.soldiers.enemy, content, soldierLayer);
    // The root stays unturned: combat turns the model toward targets in world terms.
    if (f.nodes.rotator) f.nodes.rotator->setLocalRotation(engine::Euler({0.0f, entry.yaw, 0.0f}));
    auto* soldier = enemy.AddComponent<EnemySoldier>();
    WireSoldier(*soldier, f, enemy);
    // Maximum and current health are both set, so the enemy starts at full health.
    soldier->maxHealth = entry.health;
    soldier->health = entry.health;
    soldier->soldierClass = EnumByName(content::kSoldierClasses, entry.soldierClass, SoldierClass::Soldier);
    soldier->weaponType = EnumByName(content::kWeaponTypes, entry.weapon, WeaponType::Riffle);
    soldier->mortarPoint = f.nodes.mortarPoint;
    level.enemySoldiers.emplace_back(soldier);
}

// The index only makes the object's name distinct; nothing is looked up by it here.
void BuildFireSource(GameObject& group, const content::FireSourceContent& source, const content::GameContent& content,
                     std::size_t index) {
    GameObject* root = Child(group, "FireSource " + std::to_string(index));
    GameObject* from = Child(*root, "From");
    // The content gives both ends in world coordinates, so they are set as world positions and
    // hold wherever the group stands.
    from->transform().setPosition(source.from);
    GameObject* to = Child(*root, "To");
    to->transform().setPosition(source.to);
    const auto type = EnumByName(content::kWeaponTypes, source.weapon, WeaponType::Riffle);
    auto* env = root->AddComponent<BulletEnviroment>();
    env->damage = source.damage;
    env->recharge = source.recharge;
    env->timeFly = source.timeFly;
    env->radius = source.radius;
    // The order counts: the start of the flight first, then its end. Both belong to children of
    // this same root.
    env->points = {&from->transform(), &to->transform()};
    env->weaponType = type;
    // Its projectile flies with the others (projectile_system.h), drawn in its kind's look.
    env->restPosition = source.from;
}

// The medic is a single object made straight in the world, not a template. It is not placed here:
// the caller gets the root back and can do that.
GameObject* BuildMedic(engine::World& world, const content::GameContent& content, int soldierLayer) {
    GameObject* root = world.CreateGameObject("Medic");
    Figure f = BuildFigure(*root, "medic", SoldierOwn::Allied, content.soldiers.medic, content, soldierLayer);
    auto* agent = root->AddComponent<engine::NavMeshAgent>();
    agent->speed = content.soldiers.medic.speed;
    agent->radius = content.soldiers.medic.colliderRadius;
    agent->setEnabled(false);
    auto* medic = root->AddComponent<AlliedMedic>();
    WireSoldier(*medic, f, *root);
    medic->navMeshAgent = agent;
    // May be null when the model has no rotator, whereas the load point below always exists, if
    // need be as a new child 1.2 up and 0.4 back along z.
    medic->modelMedic = f.nodes.rotator ? &f.nodes.rotator->gameObject() : nullptr;
    medic->loadBodyPoint =
        f.nodes.layingPoint ? f.nodes.layingPoint : &Child(*root, "LoadBodyPoint", {0, 1.2f, -0.4f})->transform();
    return root;
}

void BuildBattle(engine::World& world, const content::GameContent& content, SceneContext& scene) {
    // The edge arrows live on the screen's overlay, above the rest of the interface. Where they
    // stand and which show follow the screen's size and shape, so they are no part of the game's
    // state: a phone and a desktop playing the same frames play the same game.
    GameObject* arrowsRoot = world.CreateGameObject("HelpIndicators");
    arrowsRoot->AddComponent<Presentation>();
    auto* canvas = arrowsRoot->AddComponent<engine::Canvas>();
    canvas->mode = engine::Canvas::Mode::ScreenOverlay;
    canvas->sortingOrder = 20;
    canvas->referenceResolution = kHudReference;
    auto* indicators = arrowsRoot->AddComponent<HelpIndicators>();
    // These are templates only; no arrow exists until one is built from them.
    indicators->helpIconTemplate = ArrowTemplate("SoldierArrow", "cross", {1.0f, 0.3f, 0.25f, 1.0f});
    indicators->flagIconTemplate = ArrowTemplate("FlagArrow", "star", {1.0f, 0.85f, 0.2f, 1.0f});
    indicators->hospitalIconTemplate = ArrowTemplate("HospitalArrow", "heart", {0.35f, 1.0f, 0.5f, 1.0f});
    indicators->dropIconTemplate = ArrowTemplate("DropArrow", "token", {1.0f, 0.8f, 0.2f, 1.0f});
    scene.helpIndicators = indicators;

    // The one supply drop: the behaviour moves its own object, so the tokens burst where it lies.
    GameObject* drop = world.CreateGameObject("SupplyDrop");
    drop->setLayer(scene.Layer("Pickup"));
    models::ModelNodes dropNodes = models::Build(*drop, "supply_drop");
    // The idle turn needs both the clip and a model node to spin. If either is missing the drop
    // simply lies still, and the rest of it works the same.
    if (auto clip = content.animations.FindClip("SupplyDropIdle"); clip && dropNodes.spinNode) {
        auto* a = drop->AddComponent<engine::Animation>();
        a->clips.push_back(clip);
        a->defaultClip = clip->name;
        a->playAutomatically = true;
    }
    auto* dropBox = drop->AddComponent<engine::BoxCollider>();
    dropBox->setIsTrigger(true);
    dropBox->size = {1.6f, 2.0f, 1.6f};
    // Half the box's height of 2, so the volume reaches from the object's origin up to 2.
    dropBox->center = {0.0f, 1.0f, 0.0f};
    dropBox->setEnabled(false);
    GameObject* sparkle = Child(*drop, "Sparkle", {0.0f, 0.8f, 0.0f});
    auto* sparkleFx = AddEffect(*sparkle, engine::ParticleSystem::Kind::Sparkle, 1.0f, 1.8f, {1.0f, 0.9f, 0.4f, 1.0f});
    sparkleFx->loop = true;
    auto* dropTrigger = drop->AddComponent<DropBoxTrigger>();
    dropTrigger->dropBoxGO = drop;
    dropTrigger->boxCollider = dropBox;
    dropTrigger->helpIcon = drop->AddComponent<HelpIcon>();
    dropTrigger->sparkleParticle = sparkleFx;
    // Switched off only once everything is wired. The scene keeps a pointer to the trigger,
    // through which the inactive drop can still be reached.
    drop->SetActive(false);
    scene.dropBox = dropTrigger;

    // The enemy flag and its win zone, hidden until the last enemy falls.
    const content::FlagContent& fc = content.flag;
    GameObject* flag = world.CreateGameObject("Flag");
    flag->transform().setPosition(fc.position);
    flag->transform().setRotation(engine::Euler({0.0f, 180.0f, 0.0f}));
    models::ModelNodes flagNodes = models::Build(*flag, "flag", SoldierOwn::Enemy);
    auto* flagBehaviour = flag->AddComponent<FuckingFlag>();
    flagBehaviour->upFlagY = fc.upFlagY;
    if (flagNodes.flagTrans) {
        const Vector3 p = flagNodes.flagTrans->position();
        // Only the cloth's height changes; x and z stay as the model placed them. upFlagY is used
        // as a world height here, so it does not add to the flag's own position.
        flagNodes.flagTrans->setPosition({p.x, fc.upFlagY, p.z});
    }
    flagBehaviour->flagTrans = flagNodes.flagTrans;
    flagBehaviour->flagMaterial = flagNodes.flagMaterial;
    // Enemy texture at index 0, allied at index 1.
    flagBehaviour->flags = {models::FlagTexture(SoldierOwn::Enemy), models::FlagTexture(SoldierOwn::Allied)};
    flagBehaviour->helpIcon = flag->AddComponent<HelpIcon>();
    GameObject* win = Child(*flag, "WinZone");
    win->setLayer(scene.Layer("WinZone"));
    // The ring on the ground is the zone itself: the capture starts as the player steps on it.
    GameObject* marker = Child(*win, "Marker", {0.0f, 0.02f, 0.0f});
    models::Build(*marker, "danger_zone");
    // A zone 4 wide gives a scale of 2, and the ring's 2 units become 4, matching the trigger box
    // below. Keep the two in step, or the ring would no longer show where the capture starts.
    marker->transform().setLocalScale(
        {0.5f * fc.winZoneSize.x, 1.0f, 0.5f * fc.winZoneSize.y});  // the ring is 2 across
    auto* winBox = win->AddComponent<engine::BoxCollider>();
    winBox->setIsTrigger(true);
    // winZoneSize is a ground size, so its y becomes the box's depth along z; the height is a
    // fixed 2.
    winBox->size = {fc.winZoneSize.x, 2.0f, fc.winZoneSize.y};
    winBox->center = {0.0f, 1.0f, 0.0f};
    auto* winTrigger = win->AddComponent<WinTrigger>();
    winTrigger->fuckingFlag = flagBehaviour;
    winTrigger->boxCollider = winBox;
    // The capture's progress floats over the zone.
    GameObject* barCanvas = Child(*win, "CaptureBar", {0.0f, fc.upFlagY + 1.2f, 0.0f});
    barCanvas->AddComponent<engine::Canvas>()->mode = engine::Canvas::Mode::WorldSpace;
    GameObject* back = Child(*barCanvas, "Back");
    auto* backRect = back->AddComponent<engine::RectTransform>();
    backRect->sizeDelta = {140.0f, 18.0f};
    back->AddComponent<engine::Image>()->color = {0.08f, 0.08f, 0.08f, 0.75f};
    GameObject* fill = Child(*barCanvas, "Fill");
    auto* fillRect = fill->AddComponent<engine::RectTransform>();
    // Smaller than the back by 4 in both directions (136 of 140, 14 of 18), so the dark back shows
    // around it as a frame.
    fillRect->sizeDelta = {136.0f, 14.0f};
    auto* fillImage = fill->AddComponent<engine::Image>();
    fillImage->color = {0.25f, 0.55f, 1.0f, 1.0f};
    fillImage->fillMethod = engine::Image::FillMethod::Horizontal;
    fillImage->setFillAmount(0.0f);
    flagBehaviour->frontImage = fillImage;
    // A child of the flag, not of the win zone, so the effect does not depend on the zone being
    // active.
    GameObject* winFx = Child(*flag, "WinEffect", {0.0f, 1.5f, 0.0f});
    flagBehaviour->winParticle =
        AddEffect(*winFx, engine::ParticleSystem::Kind::Sparks, 2.0f, 4.0f, {1.0f, 0.9f, 0.3f, 1.0f});
    flagBehaviour->winParent = win;
    flagBehaviour->winTrigger = winTrigger;
    // Switches off the zone together with its ring, trigger box and capture bar. The flag object
    // itself stays active.
    win->SetActive(false);
    scene.flag = flagBehaviour;

    // The battle's registry.
    GameObject* unitsObject = world.CreateGameObject("UnitsManager");
    auto* units = unitsObject->AddComponent<UnitsManager>();
    // Stored in the scene first, so that the scene and the units manager share one and the same
    // template.
    scene.alliedSoldierTemplate = MakeAlliedSoldierTemplate(scene);
    units->alliedSoldierTemplate = scene.alliedSoldierTemplate;
    units->weaponTemplates = MakeWeaponTemplates(scene);
    units->helpIndicators = indicators;
    units->winBar = scene.winBar;
    // Comes after the manager has its templates, indicators and win bar, so the drop and the
    // buildings below are handed one that is already filled in.
    if (dropTrigger) dropTrigger->ServeUnits(*units);
    // The two lists run in parallel: building i has type i. The loop ends with the shorter list,
    // so a building without a type entry is left out.
    for (std::size_t i = 0; i < scene.buildings.size() && i < scene.buildingTypes.size(); ++i) {
        const content::BuildingType* type = scene.buildingTypes[i];
        // A building may be gone, its type unknown, or the type may have no part in the battle;
        // each of these is skipped.
        if (Building* b = scene.buildings[i].get(); b && type && type->joinBattle) type->joinBattle(*b, *units);
    }
    scene.unitsManager = units;
}

}  // namespace outpost::scene
