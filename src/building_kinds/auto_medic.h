#pragma once
// The medical station: its medic fetches the wounded from the battle.
#include "content/content_registry.h"
#include "models/models.h"

namespace outpost::building_kinds {

// The look of the medical station: an ambulance with its light bar, under `root`.
models::ModelNodes MedicalCarLook(engine::GameObject& root);
content::BuildingType AutoMedicKind();

}  // namespace outpost::building_kinds
