// Fuzzes the reader of game.json and of level files: any bytes must give either content or faults
// that name where they are, never a crash, a hang, an over-read or undefined behaviour. The first
// byte picks what the rest is read as: game.json, a level, or a level checked to the end (its
// places and its navigation, baked as the scene would).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "content/content_loader.h"
#include "content/content_registry.h"
#include "platform/log.h"
#include "scene/game_registry.h"

namespace content = outpost::content;
namespace scene = outpost::scene;

namespace {

const content::GameContent& ShippedGame() {
    static const content::LoadResult shipped = [] {
        engine::Log::SetEcho(false);
        return content::LoadContent(content::DefaultContentDir(), scene::GameRows());
    }();
    if (!shipped.ok()) std::abort();  // the fuzzer needs the shipped game to read levels against
    return shipped.content;
}

void ExpectEveryFaultSaysWhat(const std::vector<content::ContentError>& errors) {
    for (const auto& e : errors)
        if (e.message.empty() || e.file.empty() || e.ToString().find('\n') != std::string::npos) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int mode = data[0] % 3;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const content::ContentRegistry& registry = scene::GameRows();
    const content::GameContent& game = ShippedGame();
    std::vector<content::ContentError> errors, warnings;
    content::ErrorSink sink(mode == 0 ? "game.json" : "levels/fuzz.json", errors, &warnings);
    if (!content::CheckUtf8(text, sink)) return 0;
    const auto json = content::ParseJsonText(text, sink);
    if (json) {
        if (mode == 0) {
            (void)content::ReadGame(*json, sink, registry);
        } else {
            const content::LevelContent level = content::ReadLevel(*json, sink, game, registry);
            if (mode == 2 && sink.count() == 0) content::CheckLevel(game, level, sink);
        }
    }
    if ((sink.count() == 0) != errors.empty()) std::abort();
    ExpectEveryFaultSaysWhat(errors);
    ExpectEveryFaultSaysWhat(warnings);
    return 0;
}
