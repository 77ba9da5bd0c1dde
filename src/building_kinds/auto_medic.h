#pragma once
// The medical station: its medic fetches the wounded from the battle.
#include "content/content_registry.h"

namespace outpost::building_kinds {

content::BuildingType AutoMedicKind();

}  // namespace outpost::building_kinds
