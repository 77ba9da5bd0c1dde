#pragma once
// Where an engine part stands in the one engine list that holds it (the renderers of a world, its
// animators, ...), kept in the part itself so that leaving the list needs no search. Written only
// by that list.
#include <cstddef>

namespace engine::detail {

struct ListSlot {
    void* list = nullptr;   // the list holding the part; null while it is in none
    std::size_t index = 0;  // its place there
};

}  // namespace engine::detail
