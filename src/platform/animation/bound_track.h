#pragma once
// A clip track's node as a player binds it, and the key it was last posed from: playback moves
// forward, so the next pose almost always starts from the same key or the one after it.
#include <cstddef>

#include "platform/object.h"

namespace engine {
class Transform;
}

namespace engine::detail {

struct BoundTrack {
    Ref<Transform> node;
    std::size_t key = 0;
};

}  // namespace engine::detail
