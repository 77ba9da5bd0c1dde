/*
 * Finds or creates the objects a building's factory connects to its component. ModelObject comes
 * first, because the other helpers attach what they make to the model it returns.
 */
#include "building_kinds/kind_parts.h"

#include "platform/animation/animation.h"
#include "platform/animation/particle_system.h"
#include "platform/game_object.h"
#include "platform/world.h"

namespace outpost::building_kinds {

using engine::GameObject;

// Looks at direct children only and takes the first match. Without one the root itself serves as
// the model, so callers need no null check.
GameObject& ModelObject(GameObject& root) {
    for (int i = 0; i < root.transform().childCount(); ++i) {
        engine::Transform* c = root.transform().GetChild(i);
        if (c->gameObject().name() == "Model") return c->gameObject();
    }
    return root;
}

engine::Animation* Clips(GameObject& model, const content::BuildContext& scene,
                         std::initializer_list<const char*> names) {
    auto* a = model.AddComponent<engine::Animation>();
    // Names without a clip are skipped, so the default is the first clip found, not the first
    // asked for. If none is found, the player is still returned, with no clips.
    for (const char* n : names)
        if (auto clip = scene.content->animations.FindClip(n)) a->clips.push_back(clip);
    if (!a->clips.empty()) a->defaultClip = a->clips.front()->name;
    a->playAutomatically = false;
    return a;
}

// An existing node is returned untouched, and `local` is then ignored.
engine::Transform* NodeOr(engine::Transform* node, GameObject& model, const char* name, engine::Vector3 local) {
    if (node) return node;
    GameObject* o = model.world().CreateGameObject(name, &model.transform());
    o->transform().setLocalPosition(local);
    return &o->transform();
}

engine::ParticleSystem* HealField(GameObject& model, const models::ModelNodes& nodes) {
    GameObject* o =
        model.world().CreateGameObject("HealField", nodes.effectPoint ? nodes.effectPoint : &model.transform());
    auto* p = o->AddComponent<engine::ParticleSystem>();
    p->kind = engine::ParticleSystem::Kind::Glow;
    p->duration = 1.0f;
    p->startLifetime = 1.0f;
    p->startSize = 3.0f;
    p->startColor = {0.4f, 1.0f, 0.55f, 0.7f};
    p->loop = true;
    return p;
}

}  // namespace outpost::building_kinds
