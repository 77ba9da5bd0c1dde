// What the renderer's start paints before its first frame: every texture the game registers,
// painted on one thread as the browser build does (the desktop spreads them over a few). Needs no
// display.
#include <benchmark/benchmark.h>

#include "models/game_textures.h"
#include "platform/render_model/texture_recipe.h"
#include "render/texture_library.h"

namespace {

void BM_PaintGameTextures(benchmark::State& state) {
    outpost::models::RegisterGameTextures();
    const std::vector<engine::TextureRecipe> recipes = engine::RegisteredTextures();
    for (auto _ : state) {
        // Registering a recipe again marks the painted set out of date, so each pass paints anew.
        engine::RegisterTexture(recipes.front());
        benchmark::DoNotOptimize(outpost::render::TextureLibrary().data());
    }
    state.counters["textures"] = static_cast<double>(recipes.size());
}
BENCHMARK(BM_PaintGameTextures)->Unit(benchmark::kMillisecond);

}  // namespace
