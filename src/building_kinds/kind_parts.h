#pragma once
// Pieces the building kinds' factories share: finding the bought building's model object, its clip
// player, named points of the model (or stand-ins where a model has none) and the heal field.
#include <initializer_list>

#include "content/content_registry.h"
#include "models/models.h"
#include "platform/math.h"

namespace engine {
class Animation;
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace outpost::building_kinds {

// The bought building's model object: the root's child "Model", which the builder made first.
engine::GameObject& ModelObject(engine::GameObject& root);

// A clip player on the model with the building's working loop (and any further clips); nothing
// plays until the building says so.
engine::Animation* Clips(engine::GameObject& model, const content::BuildContext& scene,
                         std::initializer_list<const char*> names);

// The model's own point when it has one; else a new child of the model named `name` at `local`.
engine::Transform* NodeOr(engine::Transform* node, engine::GameObject& model, const char* name, engine::Vector3 local);

// The green glow of a healing building, on the model's effect point (looping, not yet playing).
engine::ParticleSystem* HealField(engine::GameObject& model, const models::ModelNodes& nodes);

}  // namespace outpost::building_kinds
