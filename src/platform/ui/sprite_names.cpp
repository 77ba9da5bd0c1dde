/*
 * Keeps a process-wide list of sprite names, searched linearly, in which registering a name again
 * overwrites its entry in place.
 */
#include "platform/ui/sprite_names.h"

#include <vector>

namespace engine {
namespace {

std::vector<SpriteName>& Registered() {
    static std::vector<SpriteName> names;
    return names;
}

}  // namespace

void RegisterSprite(SpriteName sprite) {
    for (SpriteName& s : Registered())
        if (s.name == sprite.name) {
            s = std::move(sprite);
            return;
        }
    Registered().push_back(std::move(sprite));
}

const SpriteName* FindSprite(std::string_view name) {
    for (const SpriteName& s : Registered())
        if (s.name == name) return &s;
    // A found pointer aims into the vector, so registering a new name may invalidate it.
    return nullptr;
}

}  // namespace engine
