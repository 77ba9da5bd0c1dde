#pragma once
// Pieces the building kinds' looks share: a gable roof and the pedestal their slot tokens stack on.
#include "models/model_builder.h"

namespace outpost::building_kinds {

// A gable roof over a w x d footprint whose walls are `wallTop` high.
void GableRoof(models::Builder& b, engine::GameObject& parent, float w, float d, float wallTop, float rise,
               engine::Color roof, engine::Color gable);

// The concrete pedestal at `at` whose top is the model's token point.
void TokenPedestal(models::Builder& b, engine::GameObject& parent, engine::Vector3 at, models::ModelNodes& n);

}  // namespace outpost::building_kinds
