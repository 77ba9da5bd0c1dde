#pragma once
// The hospital: it heals the wounded the player carries to its drop-off pad.
#include "content/content_registry.h"

namespace outpost::building_kinds {

content::BuildingType HospitalKind();

}  // namespace outpost::building_kinds
