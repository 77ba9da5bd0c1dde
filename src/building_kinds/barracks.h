#pragma once
// The riflemen's, grenadiers' and mortar gunners' barracks: its soldier count floats above its slots, and its entry's
// settings say whom it trains.
#include "content/content_registry.h"

namespace outpost::building_kinds {

content::BuildingType BarracksKind();

}  // namespace outpost::building_kinds
