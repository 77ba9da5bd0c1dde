#pragma once
// The riflemen's, grenadiers' and mortar gunners' barracks: its soldier count floats above its slots, and its entry's
// settings say whom it trains.
#include "content/content_registry.h"
#include "models/models.h"

namespace outpost::building_kinds {

// The look of a barracks: camouflaged walls under a gable roof, the star sign over the door, under `root`.
models::ModelNodes BarracksLook(engine::GameObject& root);
content::BuildingType BarracksKind();

}  // namespace outpost::building_kinds
