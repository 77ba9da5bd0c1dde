#pragma once
// Lists of engine parts kept per world, so that a world made after another one (tests make many)
// never sees the parts of the one before. Parts join the list of their own object's world when
// attached and leave it when detached (and again, harmlessly, when freed).
#include <memory>
#include <vector>

#include "platform/list_slot.h"
#include "platform/world.h"

namespace engine::detail {

// Each part keeps its place in the list in a ListSlot member (a part in two lists has two).
template <class T, ListSlot T::*Slot = &T::listSlot>
class PerWorldList {
  public:
    void Add(const World* world, T* item) {
        if (!item || (item->*Slot).list) return;
        Entry& e = EntryOf(world);
        // A list that only grows between reads (a run without a window never reads its
        // renderers) is closed up here once most of it is holes, so its size follows the parts
        // alive, not every part ever made.
        if (e.holes > kHolesBeforeClosing && e.holes * 2 > e.items.size()) Close(e);
        item->*Slot = {&e, e.items.size()};
        e.items.push_back(item);
    }
    // Removes the item from whichever world holds it; unknown items are ignored. The slot is left
    // empty and the list closed up when it is next read, so freeing many parts stays linear.
    void Remove(const T* item) {
        if (!item) return;
        ListSlot& slot = const_cast<T*>(item)->*Slot;  // the slot is the list's own bookkeeping
        if (!slot.list) return;
        auto* e = static_cast<Entry*>(slot.list);
        e->items[slot.index] = nullptr;
        ++e->holes;
        slot = {};
    }
    // The list of the current world (empty when there is none), in the order the parts joined.
    // The reference stays valid for the life of the program; its contents change as parts come
    // and go.
    const std::vector<T*>& Current() { return World::HasCurrent() ? Of(&World::Current()) : empty_; }
    const std::vector<T*>& Of(const World* world) {
        Entry& e = EntryOf(world);
        if (e.holes > 0) Close(e);
        return e.items;
    }

    // The slots the world's list holds, holes included, without closing it up: what it costs.
    std::size_t SlotCount(const World* world) { return EntryOf(world).items.size(); }

  private:
    static constexpr std::size_t kHolesBeforeClosing = 64;
    struct Entry {
        const World* world;
        std::vector<T*> items;
        std::size_t holes = 0;  // removed parts still standing as nulls in items
    };
    Entry& EntryOf(const World* world) {
        for (auto& e : entries_)
            if (e->world == world) return *e;
        // A world made at the address of a freed one reuses its (by then empty) entry above; a
        // fresh address gets a new entry. Entries are never freed, so references stay valid.
        entries_.push_back(std::make_unique<Entry>(Entry{world, {}, 0}));
        return *entries_.back();
    }
    static void Close(Entry& e) {
        std::size_t w = 0;
        for (T* item : e.items) {
            if (!item) continue;
            (item->*Slot).index = w;
            e.items[w++] = item;
        }
        e.items.resize(w);
        e.holes = 0;
    }
    std::vector<std::unique_ptr<Entry>> entries_;
    const std::vector<T*> empty_{};
};

}  // namespace engine::detail
