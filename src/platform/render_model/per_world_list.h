#pragma once
// Lists of engine parts kept per world, so that a world made after another one (tests make many)
// never sees the parts of the one before. Parts join the list of their own object's world when
// attached and leave it when detached (and again, harmlessly, when freed).
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/world.h"

namespace engine::detail {

template <class T>
class PerWorldList {
public:
    void Add(const World* world, T* item) {
        std::vector<T*>& items = ListOf(world);
        if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
    }
    // Removes the item from whichever world holds it; unknown items are ignored.
    void Remove(const T* item) {
        for (auto& e : entries_) {
            auto it = std::find(e->items.begin(), e->items.end(), item);
            if (it != e->items.end()) {
                e->items.erase(it);
                return;
            }
        }
    }
    // The list of the current world (empty when there is none). The reference stays valid for the
    // life of the program; its contents change as parts come and go.
    const std::vector<T*>& Current() { return World::HasCurrent() ? ListOf(&World::Current()) : empty_; }
    const std::vector<T*>& Of(const World* world) { return ListOf(world); }

private:
    struct Entry {
        const World* world;
        std::vector<T*> items;
    };
    std::vector<T*>& ListOf(const World* world) {
        for (auto& e : entries_)
            if (e->world == world) return e->items;
        // A world made at the address of a freed one reuses its (by then empty) entry above; a
        // fresh address gets a new entry. Entries are never freed, so references stay valid.
        entries_.push_back(std::make_unique<Entry>(Entry{world, {}}));
        return entries_.back()->items;
    }
    std::vector<std::unique_ptr<Entry>> entries_;
    const std::vector<T*> empty_{};
};

}  // namespace engine::detail
