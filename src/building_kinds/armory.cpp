#include "building_kinds/armory.h"

#include "building_kinds/kind_parts.h"
#include "buildings/armory.h"
#include "platform/animation/animation.h"
#include "platform/game_object.h"

namespace outpost::building_kinds {
namespace {

using engine::GameObject;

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

}  // namespace

content::BuildingType ArmoryKind() {
    content::BuildingType armory{"armory", models::ArmoryModel, nullptr, CreateArmory};
    armory.role = content::BuildingRole::Armory;
    armory.readySound = GameSound::WeaponBoxReady;
    armory.buyRank = [](const Building&) { return 3; };
    armory.joinBattle = [](Building& b, UnitsManager& units) { static_cast<Armory&>(b).SupplyUnits(units); };
    return armory;
}

}  // namespace outpost::building_kinds
