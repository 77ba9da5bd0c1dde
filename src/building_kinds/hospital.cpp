/*
 * Builds the hospital's model, its component and the place where the wounded are dropped off.
 * HospitalKind puts the look and CreateHospital into one registry row. CreateHospital connects the
 * model's points to the component, fills in those that are missing, and then calls AddDropOffPad,
 * which needs the finished component to point back to.
 */
#include "building_kinds/hospital.h"

#include <array>
#include <string>

#include "building_kinds/kind_parts.h"
#include "building_kinds/look_parts.h"
#include "buildings/drop_off_pad.h"
#include "buildings/hospital.h"
#include "hud/help_icon.h"
#include "platform/animation/animation.h"
#include "platform/animation/particle_system.h"
#include "platform/game_object.h"
#include "platform/world.h"
#include "readout/presentation.h"

namespace outpost::building_kinds {
namespace {

using namespace models;

// The front is towards +z, with the walls' face at z = 1.7; door, windows and front cross sit just
// beyond it.
ModelNodes BuildHospital(Builder& b) {
    using enum PrimitiveMesh;
    ModelNodes n;
    GameObject& r = b.root();
    GameObject& body = b.Node(r, "Body");
    n.breathNode = &body.transform();
    // Off-white: pure white walls in full sun burn out to a flat patch with no shading left.
    b.Part(body, "Walls", Box, {0.0f, 1.4f, 0.0f}, {4.4f, 2.8f, 3.4f}, Rgb(0.80f, 0.83f, 0.86f));
    // Wider and deeper than the walls by 0.02, so it shows 0.01 proud on each side instead of
    // sharing their faces.
    b.Part(body, "Stripe", Box, {0.0f, 2.5f, 0.0f}, {4.42f, 0.14f, 3.42f}, kMedicalRed);
    b.Part(body, "Footing", Box, {0.0f, 0.08f, 0.0f}, {4.5f, 0.16f, 3.5f}, kConcrete);
    b.Part(body, "Roof", Box, {0.0f, 2.88f, 0.0f}, {4.6f, 0.16f, 3.6f}, Rgb(0.78f, 0.80f, 0.82f));
    // The roof slab's top is at 2.88 + 0.08 = 2.96, so the cross lies 0.01 above it and does not
    // flicker.
    b.Part(body, "RoofCross", Plane, {0.0f, 2.97f, 0.0f}, {1.7f, 1.0f, 1.7f}, kWhite, kZero, TexturedMaterial("cross"));
    b.Part(body, "FrontCross", Plane, {0.0f, 2.05f, 1.72f}, {0.9f, 1.0f, 0.9f}, kWhite, {90.0f, 0.0f, 0.0f},
           TexturedMaterial("cross"));
    b.Part(body, "Door", Box, {0.0f, 0.86f, 1.71f}, {1.2f, 1.6f, 0.05f}, Rgb(0.58f, 0.78f, 0.88f));
    b.Part(body, "DoorSplit", Box, {0.0f, 0.86f, 1.735f}, {0.04f, 1.6f, 0.02f}, kGunMetal);
    // The counter runs on through both loops, so the names stay distinct: Window0 and Window1 are
    // the lower and upper ones at the left x, Window2 and Window3 those at the right x.
    int w = 0;
    for (float x : {-1.55f, 1.55f})
        for (float y : {1.0f, 2.0f})
            b.Part(body, "Window" + std::to_string(w++), Box, {x, y, 1.71f}, {0.7f, 0.5f, 0.05f}, kGlass);
    b.Part(body, "Awning", Box, {0.0f, 1.92f, 2.15f}, {2.0f, 0.08f, 0.9f}, kMedicalRed, {-8.0f, 0.0f, 0.0f});
    b.Part(body, "AwningPostL", Cylinder, {-0.95f, 0.95f, 2.5f}, {0.06f, 1.9f, 0.06f}, kWhite);
    b.Part(body, "AwningPostR", Cylinder, {0.95f, 0.95f, 2.5f}, {0.06f, 1.9f, 0.06f}, kWhite);
    n.unloadPoint = &b.Node(r, "UnloadPoint", {0.0f, 0.0f, 2.2f}).transform();
    const std::array<Vector3, 3> spawns{Vector3{-1.6f, 0.0f, 2.9f}, Vector3{0.0f, 0.0f, 3.1f},
                                        Vector3{1.6f, 0.0f, 2.9f}};
    for (std::size_t i = 0; i < spawns.size(); ++i)
        n.spawnPoints.push_back(&b.Node(r, "SpawnPosition" + std::to_string(i), spawns[i]).transform());
    // The single spawn point repeats the first of the three, for code that reads only one.
    n.spawnPoint = n.spawnPoints.front();
    TokenPedestal(b, r, {2.7f, 0.0f, 1.3f}, n);
    n.labelPoint = &b.Node(r, "LabelPoint", {0.0f, 4.0f, 0.0f}).transform();
    n.effectPoint = &b.Node(r, "EffectPoint", {0.0f, 0.05f, 2.3f}).transform();
    return n;
}

using engine::GameObject;

// The open hospital's drop-off place: from the model's door towards the battle, past the band of
// ground its walls hide from the camera behind the base, with a glowing ring where it is seen.
void AddDropOffPad(GameObject& root, const content::BuildingContent& b, Building& building) {
    auto* pad = root.AddComponent<DropOffPad>();
    pad->building = &building;
    // Both places are 2 high and centred at y = 1, so they reach from the ground to y = 2. The
    // closed one is centred on the root and as large as the buy zone, whose padSize.y is a depth
    // along z.
    pad->closedCenter = {0.0f, 1.0f, 0.0f};
    pad->closedSize = {b.buyZone.padSize.x, 2.0f, b.buyZone.padSize.y};
    // With a model offset of 1, a footprint 3 high and 4 deep and a pad 2 deep, door is 1 + 2 = 3,
    // hidden is 3.9, ringAt is 3 + 3.9 + 1 = 7.9 and far is 8.9. The open place then runs from the
    // door to the ring's far edge: centre 5.95, depth 5.9.
    const float door = b.modelOffset.z + 0.5f * b.footprint.z;  // the model's face towards the battle
    const float hidden = 1.3f * b.footprint.y;                  // ground its walls and its label hide from the camera
    const float ringAt = door + hidden + 0.5f * b.buyZone.padSize.y;
    const float far = ringAt + 0.5f * b.buyZone.padSize.y;
    pad->openCenter = {b.modelOffset.x, 1.0f, 0.5f * (door + far)};
    pad->openSize = {b.buyZone.padSize.x, 2.0f, far - door};
    GameObject* ring = root.world().CreateGameObject("DropOffRing", &root.transform());
    ring->AddComponent<Presentation>();
    // The ring is a child of the root, not of the model, so the model's offset has to be added
    // here. It lies 0.03 above the ground to keep clear of its surface.
    ring->transform().setLocalPosition({b.modelOffset.x, 0.03f, ringAt});
    ring->transform().setLocalScale({0.5f * b.buyZone.padSize.x, 1.0f, 0.5f * b.buyZone.padSize.y});
    models::Build(*ring, "drop_off_ring");
    // Inactive from the start, since the ring marks the open place and not the closed one.
    ring->SetActive(false);
    pad->ring = ring;
}

// Leaves the hospital with at least one spawn position, whatever the model offers.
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

}  // namespace

models::ModelNodes HospitalLook(engine::GameObject& root) { return models::BuildWith<BuildHospital>(root); }

// The null settings reader means this kind has no settings of its own, and CreateHospital reads
// none. Its buy rank is a constant 0, ahead of the riflemen's barracks at 1.
content::BuildingType HospitalKind() {
    content::BuildingType hospital{"hospital", HospitalLook, nullptr, CreateHospital};
    hospital.role = content::BuildingRole::Hospital;
    hospital.readySound = GameSound::SoldierHealed;
    hospital.buyRank = [](const Building&) { return 0; };
    hospital.slotIcon = {"cross", {0.9f, 0.15f, 0.15f, 1.0f}};  // its slots hold the wounded it heals
    return hospital;
}

}  // namespace outpost::building_kinds
