// The game's own rows of the content tables: the four building types of the base and the looks
// and behaviours of every pooled copy.
#include "buildings/armory.h"
#include "buildings/auto_medic_building.h"
#include "buildings/barracks.h"
#include "buildings/barracks_settings.h"
#include "buildings/drop_off_pad.h"
#include "buildings/hospital.h"
#include "combat/weapon_kinds.h"
#include "scene/effect_builder.h"
#include "scene/battle_builder.h"
#include "content/content_loader.h"
#include "content/content_registry.h"
#include "models/models.h"
#include "readout/presentation.h"
#include "scene/game_registry.h"
#include "scene/scene_builder.h"
#include "hud/help_icon.h"
#include "platform/animation/animation.h"
#include "platform/animation/particle_system.h"
#include "platform/game_object.h"
#include "platform/world.h"
#include "platform/ui/ui.h"
#include "units/allied_medic.h"

namespace outpost::scene {
namespace {

using engine::GameObject;
using engine::Vector3;
using Kind = engine::ParticleSystem::Kind;

content::PoolTemplateKind Projectile(std::string name) {
    return {name,
            [name](GameObject& root, content::BuildContext& scene) { AddProjectile(root, name, *scene.content); }};
}

// A pooled effect plays each time the pool hands it out (activation plays it again).
content::PoolTemplateKind EffectKind(std::string name, Kind kind, float duration, float size, engine::Color color) {
    return {std::move(name), [=](GameObject& root, content::BuildContext&) {
                AddEffect(root, kind, duration, size, color)->playOnAwake = true;
            }};
}

// A weapon kind's pooled blast, as its row's blast look says: its size follows the kind's blast radius.
content::PoolTemplateKind BlastKind(const WeaponKind& weapon) {
    const BlastLook& look = weapon.blastLook;
    std::string name(look.poolTemplate);
    content::PoolTemplateKind kind = EffectKind(name, Kind::Burst, look.duration, 1.0f, look.color);
    return {std::move(name), [build = std::move(kind.build), weaponType = std::string(weapon.name)](
                                 GameObject& root, content::BuildContext& scene) {
                build(root, scene);
                if (auto* p = root.GetComponent<engine::ParticleSystem>(); p && scene.content)
                    p->startSize = BlastEffectSize(*scene.content, weaponType, p->startSize);
            }};
}

// The bought building's model object: the root's child "Model", which the builder made first.
GameObject& ModelObject(GameObject& root) {
    for (int i = 0; i < root.transform().childCount(); ++i) {
        engine::Transform* c = root.transform().GetChild(i);
        if (c->gameObject().name() == "Model") return c->gameObject();
    }
    return root;
}

// A clip player on the model with the building's working loop (and any further clips); nothing
// plays until the building says so.
engine::Animation* Clips(GameObject& model, const content::BuildContext& scene,
                         std::initializer_list<const char*> names) {
    auto* a = model.AddComponent<engine::Animation>();
    for (const char* n : names)
        if (auto clip = scene.content->animations.FindClip(n)) a->clips.push_back(clip);
    if (!a->clips.empty()) a->defaultClip = a->clips.front()->name;
    a->playAutomatically = false;
    return a;
}

engine::ParticleSystem* HealField(GameObject& model, const models::ModelNodes& nodes) {
    GameObject* o =
        model.world().CreateGameObject("HealField", nodes.effectPoint ? nodes.effectPoint : &model.transform());
    auto* p = o->AddComponent<engine::ParticleSystem>();
    p->kind = Kind::Glow;
    p->duration = 1.0f;
    p->startLifetime = 1.0f;
    p->startSize = 3.0f;
    p->startColor = {0.4f, 1.0f, 0.55f, 0.7f};
    p->loop = true;
    return p;
}

engine::Transform* NodeOr(engine::Transform* node, GameObject& model, const char* name, Vector3 local) {
    if (node) return node;
    GameObject* o = model.world().CreateGameObject(name, &model.transform());
    o->transform().setLocalPosition(local);
    return &o->transform();
}

Building* CreateBarracks(GameObject& root, const content::BuildingContent& b, const models::ModelNodes& nodes,
                         content::BuildContext& scene) {
    GameObject& model = ModelObject(root);
    auto* barracks = root.AddComponent<Barracks>();
    const auto* own = std::any_cast<BarracksSettings>(&b.settings);
    const BarracksSettings settings = own ? *own : BarracksSettings{};
    barracks->spawnClass = settings.spawnClass;
    barracks->maxSoldiers = settings.maxSoldiers.value_or(barracks->maxSoldiers);
    barracks->spawnPoint = NodeOr(nodes.spawnPoint, model, "SpawnPoint", {0, 0, 2.2f});
    barracks->breathAnim = Clips(model, scene, {"BarracksBreath"});
    // The count of soldiers made floats above the slot label.
    GameObject* canvas = model.world().CreateGameObject("SoldierCountLabel", &model.transform());
    canvas->transform().setLocalPosition({0.0f, b.footprint.y + 2.0f, 0.0f});
    canvas->AddComponent<engine::Canvas>()->mode = engine::Canvas::Mode::WorldSpace;
    GameObject* label = model.world().CreateGameObject("SoldierCount", &canvas->transform());
    auto* labelRect = label->AddComponent<engine::RectTransform>();
    labelRect->sizeDelta = {150, 50};
    labelRect->anchoredPosition = {0.0f, 36.0f};  // clear of the slot label under it
    auto* backing = label->AddComponent<engine::Image>();
    backing->sprite = "rounded";
    backing->color = {0.05f, 0.07f, 0.1f, 0.62f};
    auto* text = label->AddComponent<engine::Text>();
    text->fontSize = 40.0f;
    text->color = {0.7f, 0.9f, 1.0f, 1.0f};
    barracks->soldierCountText = text;
    // A soldier in front of the count, so it reads apart from the token slots under it.
    GameObject* icon = model.world().CreateGameObject("Icon_soldier", &label->transform());
    icon->AddComponent<Presentation>();
    auto* iconRect = icon->AddComponent<engine::RectTransform>();
    iconRect->anchoredPosition = {-79.0f, 0.0f};
    iconRect->sizeDelta = {40, 40};
    auto* iconImage = icon->AddComponent<engine::Image>();
    iconImage->sprite = "soldier";
    iconImage->color = {0.7f, 0.9f, 1.0f, 1.0f};
    return barracks;
}

Building* CreateArmory(GameObject& root, const content::BuildingContent&, const models::ModelNodes& nodes,
                       content::BuildContext& scene) {
    GameObject& model = ModelObject(root);
    auto* armory = root.AddComponent<Armory>();
    armory->helicopterAnim = Clips(model, scene, {Armory::HelicopterIdleClip.c_str(), Armory::HelicopterClip.c_str()});
    for (GameObject* box : nodes.boxes) armory->boxes.emplace_back(box);
    armory->rotorMain = nodes.rotorMain;
    armory->rotorTail = nodes.rotorTail;
    return armory;
}

// The open hospital's drop-off place: from the model's door towards the battle, past the band of
// ground its walls hide from the camera behind the base, with a glowing ring where it is seen.
void AddDropOffPad(GameObject& root, const content::BuildingContent& b, Building& building) {
    auto* pad = root.AddComponent<DropOffPad>();
    pad->building = &building;
    pad->closedCenter = {0.0f, 1.0f, 0.0f};
    pad->closedSize = {b.buyZone.padSize.x, 2.0f, b.buyZone.padSize.y};
    const float door = b.modelOffset.z + 0.5f * b.footprint.z;  // the model's face towards the battle
    const float hidden = 1.3f * b.footprint.y;                  // ground its walls and its label hide from the camera
    const float ringAt = door + hidden + 0.5f * b.buyZone.padSize.y;
    const float far = ringAt + 0.5f * b.buyZone.padSize.y;
    pad->openCenter = {b.modelOffset.x, 1.0f, 0.5f * (door + far)};
    pad->openSize = {b.buyZone.padSize.x, 2.0f, far - door};
    GameObject* ring = root.world().CreateGameObject("DropOffRing", &root.transform());
    ring->AddComponent<Presentation>();
    ring->transform().setLocalPosition({b.modelOffset.x, 0.03f, ringAt});
    ring->transform().setLocalScale({0.5f * b.buyZone.padSize.x, 1.0f, 0.5f * b.buyZone.padSize.y});
    models::Build(*ring, "drop_off_ring");
    ring->SetActive(false);
    pad->ring = ring;
}

Building* CreateHospital(GameObject& root, const content::BuildingContent& b, const models::ModelNodes& nodes,
                         content::BuildContext& scene) {
    GameObject& model = ModelObject(root);
    auto* hospital = root.AddComponent<Hospital>();
    hospital->unloadPoint = NodeOr(nodes.unloadPoint, model, "UnloadPoint", {0, 0, 1.8f});
    hospital->breathAnim = Clips(model, scene, {"HospitalBreath"});
    for (engine::Transform* t : nodes.spawnPoints) hospital->spawnPositions.emplace_back(t);
    if (hospital->spawnPositions.empty())
        hospital->spawnPositions.emplace_back(NodeOr(nullptr, model, "SpawnPoint", {1.5f, 0, 2.2f}));
    hospital->helpIcon = model.AddComponent<HelpIcon>();
    hospital->healField = HealField(model, nodes);
    AddDropOffPad(root, b, *hospital);
    return hospital;
}

Building* CreateAutoMedic(GameObject& root, const content::BuildingContent&, const models::ModelNodes& nodes,
                          content::BuildContext& scene) {
    GameObject& model = ModelObject(root);
    auto* station = root.AddComponent<AutoMedic>();
    station->medicalCarPoint = NodeOr(nodes.spawnPoint, model, "MedicalCarPoint", {0, 0, 2.2f});
    station->breathAnim = Clips(model, scene, {"MedicBreath"});
    station->healField = HealField(model, nodes);
    GameObject* medicObject = BuildMedic(root.world(), *scene.content, scene.Layer("Soldier"));
    medicObject->transform().setPosition(station->medicalCarPoint->position());
    auto* medic = medicObject->GetComponent<AlliedMedic>();
    station->TakeMedic(*medic);
    return station;
}

}  // namespace

content::ContentRegistry GameRows() {
    content::ContentRegistry r;
    // The test player buys the hospital first (the starting riflemen fall soon, and every one
    // healed comes back immortal for a while and owes a token), then the riflemen's barracks, the
    // medical station (its medic fetches the wounded while the player gathers tokens), the armory,
    // the grenadiers and the mortar gunners.
    content::BuildingType barracks{"barracks", models::BarracksModel,
                                   [](SettingsReader& s) -> std::any { return ReadBarracksSettings(s); },
                                   CreateBarracks};
    barracks.role = content::BuildingRole::Barracks;
    barracks.readySound = GameSound::SoldierReady;
    barracks.buyRank = [](const Building& b) {
        switch (static_cast<const Barracks&>(b).spawnClass) {
            case SoldierClass::Soldier:
                return 1;
            case SoldierClass::Grenadier:
                return 4;
            default:
                return 5;
        }
    };
    content::BuildingType armory{"armory", models::ArmoryModel, nullptr, CreateArmory};
    armory.role = content::BuildingRole::Armory;
    armory.readySound = GameSound::WeaponBoxReady;
    armory.buyRank = [](const Building&) { return 3; };
    armory.joinBattle = [](Building& b, UnitsManager& units) { static_cast<Armory&>(b).SupplyUnits(units); };
    content::BuildingType hospital{"hospital", models::HospitalModel, nullptr, CreateHospital};
    hospital.role = content::BuildingRole::Hospital;
    hospital.readySound = GameSound::SoldierHealed;
    hospital.buyRank = [](const Building&) { return 0; };
    hospital.slotIcon = {"cross", {0.9f, 0.15f, 0.15f, 1.0f}};  // its slots hold the wounded it heals
    content::BuildingType medic{"auto_medic", models::MedicalCarModel, nullptr, CreateAutoMedic};
    medic.role = content::BuildingRole::Medic;
    medic.readySound = GameSound::SoldierHealed;
    medic.buyRank = [](const Building&) { return 2; };
    r.buildingTypes = {barracks, armory, hospital, medic};
    r.poolTemplates = {
        {"token", [](GameObject& root, content::BuildContext& scene) { scene.tokenTemplate->build(root); }},
        Projectile("riffle_bullet"),
        Projectile("mortar_bullet"),
        Projectile("grenade_bullet"),
    };
    // Each blast kind's bursts, from its weapon row.
    for (const WeaponKind& weapon : WeaponKinds())
        if (weapon.blast()) r.poolTemplates.push_back(BlastKind(weapon));
    r.poolTemplates.insert(
        r.poolTemplates.end(),
        {
            EffectKind("explosion_clouds", Kind::Smoke, 1.2f, 2.0f, {0.95f, 0.95f, 0.85f, 0.9f}),
            EffectKind("spawn_effect", Kind::Ring, 0.8f, 1.6f, {0.4f, 0.8f, 1.0f, 0.9f}),
            // SpawnDangerZone sets the marker's size and life on each use. A crimson leaning to magenta:
            // a pure red ring on the grass is all but lost to red-green colour-blind players.
            EffectKind("danger_zone", Kind::Ring, 2.0f, 3.0f, {0.88f, 0.0f, 0.68f, 0.9f}),
        });
    r.obstacleModels = {"sandbag", "crate", "wall"};
    return r;
}

}  // namespace outpost::scene
