/*
 * Flattens a prototype's tree into drawable parts and keeps track of the models in each world. A
 * model joins the list of the world current at its construction and leaves that same list at
 * destruction, even if another world is current by then.
 */
#include "platform/render_model/model_instances.h"

#include "platform/game_object.h"
#include "platform/render_model/per_world_list.h"

namespace engine {
namespace {
detail::PerWorldList<ModelInstances>& Models() {
    static detail::PerWorldList<ModelInstances> list;
    return list;
}
// The prototype itself is kept hidden; what counts is whether its parts would show with it.
bool ShownUnder(const GameObject& part, const GameObject& root) {
    for (const Transform* t = &part.transform(); t && &t->gameObject() != &root; t = t->parent())
        if (!t->gameObject().activeSelf()) return false;
    return true;
}
}  // namespace

ModelInstances::ModelInstances() {
    // Without a world the model joins no list; its slot stays empty, so the destructor's Remove
    // does nothing.
    if (!World::HasCurrent()) return;
    world_ = &World::Current();
    Models().Add(world_, this);
}

ModelInstances::~ModelInstances() { Models().Remove(this); }

void ModelInstances::CopyLook(const GameObject& prototype) {
    parts.clear();
    std::vector<MeshRenderer*> renderers;
    prototype.GetComponentsInChildren<MeshRenderer>(renderers, true);
    // Undoes the prototype's own placement: with an unrotated, unscaled root at x = 10, a part at
    // x = 12 gets a node translation of 2.
    const Matrix4 toRoot = glm::inverse(prototype.transform().localToWorldMatrix());
    for (const MeshRenderer* r : renderers) {
        if (!r->enabled || !ShownUnder(r->gameObject(), prototype)) continue;
        Part p;
        p.mesh = r->mesh;
        p.node = toRoot * r->transform().localToWorldMatrix();
        p.offset = r->offset;
        p.rotation = r->rotation;
        p.scale = r->scale;
        p.albedo = r->albedo;
        p.material = r->material;
        p.castShadows = r->castShadows;
        p.unlit = r->unlit;
        parts.push_back(std::move(p));
    }
}

const std::vector<ModelInstances*>& ModelInstances::All() { return Models().Current(); }

}  // namespace engine
