// Fuzzes the reader of animation.json: any bytes must give either a library whose controllers
// play only clips of that library, or faults that name where they are; never a crash or undefined
// behaviour.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "content/animation_loader.h"
#include "content/content_loader.h"

namespace content = outpost::content;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<content::ContentError> utf8;
    content::ErrorSink sink("animation.json", utf8);
    if (!content::CheckUtf8(text, sink)) return 0;
    const content::AnimationLoadResult r = content::ParseAnimations(text, "animation.json");
    for (const auto& f : r.faults)
        if (f.message.empty()) std::abort();
    if (!r.ok()) {
        if (!r.library.clips.empty() || !r.library.controllers.empty()) std::abort();  // a faulty file gives nothing
        return 0;
    }
    for (const auto& [name, clip] : r.library.clips) {
        if (!clip || !(clip->length > 0.0f)) std::abort();
        for (const auto& e : clip->events)
            if (e.time < 0.0f || e.time > clip->length) std::abort();
        for (const auto& t : clip->tracks)
            if (t.times.empty() || t.times.size() != t.values.size()) std::abort();
    }
    for (const auto& [name, ctrl] : r.library.controllers)
        for (const auto& [value, clip] : ctrl->states)
            if (!clip || r.library.FindClip(clip->name) != clip) std::abort();
    return 0;
}
