#include "building_kinds/building_kinds.h"

#include "building_kinds/armory.h"
#include "building_kinds/auto_medic.h"
#include "building_kinds/barracks.h"
#include "building_kinds/hospital.h"

namespace outpost::building_kinds {

std::vector<content::BuildingType> BuildingKinds() {
    // The test player buys the hospital first (the starting riflemen fall soon, and every one
    // healed comes back immortal for a while and owes a token), then the riflemen's barracks, the
    // medical station (its medic fetches the wounded while the player gathers tokens), the armory,
    // the grenadiers and the mortar gunners: each row's buy rank says where it comes.
    return {BarracksKind(), ArmoryKind(), HospitalKind(), AutoMedicKind()};
}

}  // namespace outpost::building_kinds
