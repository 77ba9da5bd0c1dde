#pragma once
// The armory: its helicopter brings the weapon boxes that arm the riflemen.
#include "content/content_registry.h"
#include "models/models.h"

namespace outpost::building_kinds {

// The look of the armory: a metal shed with its helipad, helicopter, rotors and the weapon boxes, under `root`.
models::ModelNodes ArmoryLook(engine::GameObject& root);
content::BuildingType ArmoryKind();

}  // namespace outpost::building_kinds
