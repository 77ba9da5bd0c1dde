#pragma once
// The hospital: it heals the wounded the player carries to its drop-off pad.
#include "content/content_registry.h"
#include "models/models.h"

namespace outpost::building_kinds {

// The look of the hospital: white walls with the red stripe and crosses, its door and awning, under `root`.
models::ModelNodes HospitalLook(engine::GameObject& root);
content::BuildingType HospitalKind();

}  // namespace outpost::building_kinds
