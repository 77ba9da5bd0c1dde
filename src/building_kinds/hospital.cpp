#include "building_kinds/hospital.h"

#include "building_kinds/kind_parts.h"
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

using engine::GameObject;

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

}  // namespace

content::BuildingType HospitalKind() {
    content::BuildingType hospital{"hospital", models::HospitalModel, nullptr, CreateHospital};
    hospital.role = content::BuildingRole::Hospital;
    hospital.readySound = GameSound::SoldierHealed;
    hospital.buyRank = [](const Building&) { return 0; };
    hospital.slotIcon = {"cross", {0.9f, 0.15f, 0.15f, 1.0f}};  // its slots hold the wounded it heals
    return hospital;
}

}  // namespace outpost::building_kinds
