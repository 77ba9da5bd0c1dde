#pragma once
// An ordered list of parameterless listeners, each bound to an owner. Raising calls them in the
// order they were added and skips those whose owner has been destroyed. Listeners are never removed.
#include <deque>
#include <functional>

#include "platform/object.h"

namespace engine {

class Event {
  public:
    void AddListener(const Object* owner, std::function<void()> method) {
        listeners_.push_back({owner ? owner->handle() : ObjectHandle{}, owner == nullptr, std::move(method)});
    }
    template <class T>
    void AddListener(T* owner, void (T::*method)()) {
        AddListener(owner, [owner, method] { (owner->*method)(); });
    }
    // Listeners added while raising wait for the next raise.
    void Raise() const {
        const std::size_t n = listeners_.size();
        for (std::size_t i = 0; i < n; ++i) {
            const Listener& l = listeners_[i];
            if (l.ownerless || Object::IsLive(l.owner)) l.method();
        }
    }
    std::size_t listenerCount() const { return listeners_.size(); }
    void ClearForTests() { listeners_.clear(); }

  private:
    struct Listener {
        ObjectHandle owner;
        bool ownerless;
        std::function<void()> method;
    };
    std::deque<Listener> listeners_;  // stable while a listener adds another
};

}  // namespace engine
