#pragma once
// The game's building kinds, one row each (content/content_registry.h), in the order the content's
// building types are listed. A new kind is a file of this folder, one entry in this list and its
// entry in content/game.json.
#include <vector>

#include "content/content_registry.h"

namespace outpost::building_kinds {

std::vector<content::BuildingType> BuildingKinds();

}  // namespace outpost::building_kinds
