#include "platform/object.h"

#include <vector>

namespace engine {
namespace {

using Slot = detail::ObjectSlot;

// Slot 0 stays unused so that a default handle never matches a live object.
std::vector<Slot>& Slots() {
    static std::vector<Slot> slots(1);
    return slots;
}
std::vector<std::uint32_t>& FreeSlots() {
    static std::vector<std::uint32_t> free;
    return free;
}

}  // namespace

Object::Object() {
    auto& slots = Slots();
    auto& free = FreeSlots();
    std::uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
        detail::gObjectSlots = {slots.data(), static_cast<std::uint32_t>(slots.size())};
    }
    slots[index].state |= 1u;
    handle_ = {index, slots[index].generation()};
}

Object::~Object() {
    auto& slot = Slots()[handle_.index];
    // Not live, next generation (kept to 31 bits so that it fits beside the live bit).
    slot.state = ((slot.generation() + 1u) & 0x7FFFFFFFu) << 1;
    FreeSlots().push_back(handle_.index);
}

}  // namespace engine
