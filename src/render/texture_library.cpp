#include "render/texture_library.h"

#include <algorithm>
#include <cmath>
#ifndef __EMSCRIPTEN__
#include <atomic>
#include <thread>
#endif

#include "platform/render_model/texture_recipe.h"

namespace outpost::render {
namespace {

constexpr int N = kTextureSize;

// The helpers of the per-texel loops are inlined by force: the browser build optimises for size,
// which would otherwise call them millions of times while the page waits for its first frame.

[[gnu::always_inline]] inline unsigned TexelAt(const std::uint8_t* level, int wide, int x, int y, int c) {
    return level[(static_cast<std::size_t>(y) * wide + x) * 4 + c];
}

void MakeMips(TextureImage& t) {
    const std::vector<std::uint8_t>* above = &t.rgba;
    for (int size = N / 2; size >= 1; size /= 2) {
        const int wide = size * 2;
        const std::uint8_t* a = above->data();
        std::vector<std::uint8_t> level(static_cast<std::size_t>(size) * size * 4);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                for (int c = 0; c < 4; ++c) {
                    const unsigned sum = TexelAt(a, wide, 2 * x, 2 * y, c) + TexelAt(a, wide, 2 * x + 1, 2 * y, c) +
                                         TexelAt(a, wide, 2 * x, 2 * y + 1, c) +
                                         TexelAt(a, wide, 2 * x + 1, 2 * y + 1, c);
                    level[(static_cast<std::size_t>(y) * size + x) * 4 + c] = static_cast<std::uint8_t>((sum + 2) / 4);
                }
        t.mips.push_back(std::move(level));
        above = &t.mips.back();
    }
}

// As std::lround would round it (halves away from zero), without a call per channel: the
// fraction of a float below 256 is exact, so comparing it with a half rounds as the exact sum
// would, in single floats and integers alone (a browser's code pays for each double and for
// each checked conversion).
[[gnu::always_inline]] inline std::uint8_t To8(float f) {
    const float clamped = f < 0.0f ? 0.0f : (1.0f < f ? 1.0f : f);  // as std::clamp(f, 0, 1), inlined
    const float scaled = clamped * 255.f;
    const int whole = static_cast<int>(scaled);
    return static_cast<std::uint8_t>(whole + (scaled - static_cast<float>(whole) >= 0.5f ? 1 : 0));
}

TextureImage Paint(const engine::TextureRecipe& recipe) {
    TextureImage t;
    t.name = recipe.name;
    t.worldTiling = recipe.worldTiling;
    t.translucent = recipe.translucent;
    t.rgba.resize(static_cast<std::size_t>(N) * N * 4);
    std::uint8_t* out = t.rgba.data();
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const engine::Color c = recipe.paint(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            *out++ = To8(c.r);
            *out++ = To8(c.g);
            *out++ = To8(c.b);
            *out++ = To8(c.a);
        }
    MakeMips(t);
    return t;
}

}  // namespace

const std::vector<TextureImage>& TextureLibrary() {
    static std::vector<TextureImage> painted;
    static unsigned paintedAt = 0;
    if (paintedAt != engine::TextureRegistrations()) {
        paintedAt = engine::TextureRegistrations();
        std::vector<const engine::TextureRecipe*> recipes;
        for (const engine::TextureRecipe& recipe : engine::RegisteredTextures())
            if (recipe.paint) recipes.push_back(&recipe);
        painted.assign(recipes.size(), TextureImage{});
#ifdef __EMSCRIPTEN__
        for (std::size_t i = 0; i < recipes.size(); ++i) painted[i] = Paint(*recipes[i]);
#else
        // Each texture on a thread of its own share: the painters only read what they captured.
        const std::size_t threads =
            std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, std::min<std::size_t>(4, recipes.size()));
        std::atomic<std::size_t> next{0};
        auto work = [&] {
            for (std::size_t i; (i = next.fetch_add(1)) < recipes.size();) painted[i] = Paint(*recipes[i]);
        };
        std::vector<std::thread> helpers;
        for (std::size_t k = 1; k < threads; ++k) helpers.emplace_back(work);
        work();
        for (std::thread& h : helpers) h.join();
#endif
    }
    return painted;
}

}  // namespace outpost::render
