#pragma once
// Base of everything attached to a scene object: engine parts (colliders, agents, animators,
// renderers) and the game's behaviours.
#include "platform/object.h"

namespace engine {

class Behaviour;
class GameObject;
class Transform;
class World;

class Component : public Object {
  public:
    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const { return *transform_; }
    World& world() const;

    template <class T>
    T* GetComponent() const;

    // This component as a behaviour, or null: what the scene asks of every component when it
    // delivers callbacks and events, without a type lookup.
    virtual Behaviour* AsBehaviour() { return nullptr; }

  protected:
    Component() = default;

    // Engine hooks, called by the scene. Engine systems register their parts here.
    virtual void OnAttached() {}                    // right after the component is added
    virtual void OnDetaching() {}                   // right before the component is freed
    virtual void OnHierarchyActiveChanged(bool) {}  // the object became active/inactive in the scene

  private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;  // the object's, read on every placement query
};

}  // namespace engine
