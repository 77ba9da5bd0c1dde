#pragma once
// The armory: its helicopter brings the weapon boxes that arm the riflemen.
#include "content/content_registry.h"

namespace outpost::building_kinds {

content::BuildingType ArmoryKind();

}  // namespace outpost::building_kinds
