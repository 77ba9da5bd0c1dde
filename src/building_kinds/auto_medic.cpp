#include "building_kinds/auto_medic.h"

#include "building_kinds/kind_parts.h"
#include "buildings/auto_medic_building.h"
#include "platform/animation/animation.h"
#include "platform/animation/particle_system.h"
#include "platform/game_object.h"
#include "platform/world.h"
#include "units/allied_medic.h"

namespace outpost::building_kinds {
namespace {

using engine::GameObject;

Building* CreateAutoMedic(GameObject& root, const content::BuildingContent&, const models::ModelNodes& nodes,
                          content::BuildContext& scene) {
    GameObject& model = ModelObject(root);
    auto* station = root.AddComponent<AutoMedic>();
    station->medicalCarPoint = NodeOr(nodes.spawnPoint, model, "MedicalCarPoint", {0, 0, 2.2f});
    station->breathAnim = Clips(model, scene, {"MedicBreath"});
    station->healField = HealField(model, nodes);
    // The station works with the medic it is given; a context that can make none leaves it without.
    GameObject* medicObject = scene.makeMedic ? scene.makeMedic(root.world()) : nullptr;
    if (!medicObject) return station;
    medicObject->transform().setPosition(station->medicalCarPoint->position());
    if (auto* medic = medicObject->GetComponent<AlliedMedic>()) station->TakeMedic(*medic);
    return station;
}

}  // namespace

content::BuildingType AutoMedicKind() {
    content::BuildingType medic{"auto_medic", models::MedicalCarModel, nullptr, CreateAutoMedic};
    medic.role = content::BuildingRole::Medic;
    medic.readySound = GameSound::SoldierHealed;
    medic.buyRank = [](const Building&) { return 2; };
    return medic;
}

}  // namespace outpost::building_kinds
