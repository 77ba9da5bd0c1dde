#pragma once
// A scene object: name, layer, active flags, one Transform and a list of components.
// The world owns every object; everyone else holds Ref<GameObject>.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/behaviour.h"
#include "platform/component.h"
#include "platform/transform.h"

namespace engine {

class World;

class GameObject final : public Object {
  public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    int layer() const { return layer_; }
    void setLayer(int layer);  // [0, 31]
    Transform& transform() const { return *transform_; }
    World& world() const { return *world_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Destroy has been asked for; the object goes at the end of the frame.
    bool destroyRequested() const { return destroyRequested_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        if constexpr (std::is_base_of_v<Behaviour, T>) SetPhases(raw, Behaviour::PhasesOf<T>());
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        // A final class has no subclasses: comparing the exact type is enough, and much cheaper than
        // a cast that searches the class hierarchy (the interface asks for its rectangles each frame).
        if constexpr (std::is_final_v<T>) {
            for (auto& c : components_) {
                Component* component = c.get();
                if (typeid(*component) == typeid(T)) return static_cast<T*>(component);
            }
        } else {
            for (auto& c : components_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    // This object first, then its descendants depth-first. includeInactive as the engine has it.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy_)
            if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transform_->children_)
            if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = true) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* child : transform_->children_)
            child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Changes whenever a component is added to or taken from any object, so that caches of what
    // an object's components are (the animators' event receivers) can tell without looking.
    static std::uint64_t componentsVersion() { return componentsVersion_; }

    // Finds a descendant by name (depth-first), or null.
    GameObject* FindChild(const std::string& name) const;

  private:
    friend class World;
    friend class Transform;
    void Attach(std::unique_ptr<Component> c);
    static void SetPhases(Behaviour* b, std::uint8_t phases);
    void RefreshHierarchyActive();

    World* world_;
    std::size_t ownedSlot_ = 0;  // where the world keeps this object's ownership
    std::string name_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyRequested_ = false;
    bool doomed_ = false;  // freed in the destruction flush under way
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    static inline std::uint64_t componentsVersion_ = 0;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

}  // namespace engine
