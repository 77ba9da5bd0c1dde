/*
 * Builds an object around its transform, attaches components, and passes active changes down the
 * tree. Each object stores its combined active state, worked out from its own flag and its
 * parent's stored state, so a parent must be updated before its children.
 */
#include "platform/game_object.h"

#include "platform/behaviour.h"
#include "platform/physics/physics_world.h"
#include "platform/world.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {
    auto t = std::unique_ptr<Transform>(new Transform());
    transform_ = t.get();
    // The transform is wired by hand and goes in first, without Attach, so it gets no OnAttached
    // call.
    t->gameObject_ = this;
    t->transform_ = transform_;
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Components go in reverse order of adding; the transform last.
    while (!components_.empty()) components_.pop_back();
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    raw->transform_ = transform_;
    components_.push_back(std::move(c));
    ++componentsVersion_;
    // The back pointers are set by now, and registration precedes OnAttached, whose overrides may
    // read gameObject().
    if (auto* b = raw->AsBehaviour()) world_->RegisterBehaviour(b);
    raw->OnAttached();
}

void GameObject::setLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    // The physics world keeps each collider's layer with its per-step state.
    PhysicsWorld::OnLayerChanged(*transform_);
}

// AddComponent calls this before Attach, so the phases are in place when the world registers the
// behaviour.
void GameObject::SetPhases(Behaviour* b, std::uint8_t phases) { b->phases_ = phases; }

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshHierarchyActive();
}

void GameObject::RefreshHierarchyActive() {
    Transform* p = transform_->parent();
    bool now = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
    // An unchanged state ends the walk, so nothing below is visited.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Indexed, with the size read each time, because a callback may add components and reallocate
    // the list.
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->OnHierarchyActiveChanged(now);
    // Callbacks may re-parent children; walk a copy of the list.
    auto children = transform_->children_;
    for (Transform* child : children)
        if (child->parent() == transform_) child->gameObject().RefreshHierarchyActive();
}

GameObject* GameObject::FindChild(const std::string& n) const {
    // A child's whole subtree is searched before its next sibling, so a deeper match can win over
    // a direct child.
    for (Transform* child : transform_->children_) {
        if (child->gameObject().name() == n) return &child->gameObject();
        if (auto* deeper = child->gameObject().FindChild(n)) return deeper;
    }
    return nullptr;
}

}  // namespace engine
