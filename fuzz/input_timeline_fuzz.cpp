// Fuzzes the reader of input timelines (--input FILE): any bytes must give either a timeline the
// scripted input can play (times that never go down, axes within -1..1) or faults; never a crash
// or undefined behaviour. An accepted timeline is played for a few frames.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "content/content_loader.h"
#include "content/input_timeline.h"
#include "platform/input.h"

namespace content = outpost::content;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<content::ContentError> errors;
    content::ErrorSink sink("timeline.json", errors);
    if (!content::CheckUtf8(text, sink)) return 0;
    const auto json = content::ParseJsonValue(text, sink);
    if (!json) return 0;
    std::vector<engine::ScriptedInput::Entry> entries = content::ReadInputTimeline(*json, sink);
    if (!errors.empty()) return 0;
    double last = 0.0;
    for (const auto& e : entries) {
        if (e.time < last || e.horizontal < -1.0f || e.horizontal > 1.0f || e.vertical < -1.0f || e.vertical > 1.0f)
            std::abort();
        last = e.time;
    }
    engine::ScriptedInput input(std::move(entries));
    engine::InputState state;
    for (int frame = 0; frame < 8; ++frame) input.Sample(frame * 0.5, state);
    return 0;
}
