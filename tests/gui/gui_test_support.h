#pragma once
// Shared by the gui tests: one hidden GL window for the whole run, a renderer on it, and helpers
// that build small scenes and read pictures back.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "models/game_textures.h"
#include "platform/camera/camera.h"
#include "platform/game_object.h"
#include "platform/render_model/mesh_renderer.h"
#include "platform/ui/ui.h"
#include "platform/world.h"
#include "render/font_atlas.h"
#include "render/gl_context.h"
#include "render/renderer.h"

namespace outpost::render {
class PausePanel;
}

namespace gui_test {

// The GL window and renderer, opened at the first use. When no display can be opened the reason
// is kept and the tests that need GL skip with it.
struct Gpu {
    outpost::render::GlContext context;
    outpost::render::Renderer renderer;
    std::string failure;
    static Gpu& Get() {
        static Gpu* gpu = [] {
            auto* g = new Gpu;
            // The field tests draw the game's own textures (flags, the guide line's chevrons).
            outpost::models::RegisterGameTextures();
            std::string error;
            // A display that is there but busy (a loaded machine, many test processes connecting
            // at once) can refuse a connection for a moment: try again briefly before skipping.
            const char* display = std::getenv("DISPLAY");
            const int tries = display && *display ? 5 : 1;
            bool opened = false;
            for (int attempt = 0; attempt < tries && !opened; ++attempt) {
                if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(300));
                opened = g->context.Open(256, 256, false, &error);
            }
            if (!opened) {
                g->failure = error;
                return g;
            }
            const std::string font = outpost::render::FontAtlas::FindFont();
            if (font.empty()) {
                g->failure = "no font";
            } else if (!g->renderer.Init(font, &error)) {
                g->failure = "renderer: " + error;
            }
            return g;
        }();
        return *gpu;
    }
};

#define GUI_REQUIRE_GPU()                                                                               \
    do {                                                                                                \
        auto& gpu_ = ::gui_test::Gpu::Get();                                                            \
        if (!gpu_.context.isOpen()) GTEST_SKIP() << "no display to open a GL window: " << gpu_.failure; \
        ASSERT_TRUE(gpu_.failure.empty()) << gpu_.failure;                                              \
    } while (0)

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // top row first
    // Pixel at x, y with y counted from the bottom, as the interface and the camera count.
    engine::Vector4 At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
        return {rgba[i] / 255.f, rgba[i + 1] / 255.f, rgba[i + 2] / 255.f, rgba[i + 3] / 255.f};
    }
};

// Renders the current world off screen and reads it back; writes it as a PNG too when
// $OUTPOST_GUI_PICTURES names a folder, so a person can look at what the test saw.
// With `pause`, its panel is drawn over the scene when it is up.
Picture Render(int width, int height, const std::string& name, const outpost::render::PausePanel* pause = nullptr);

// Reads a PNG file as RGBA; an empty picture when it cannot be read.
Picture LoadPng(const std::string& path);

engine::MeshRenderer* AddShape(engine::World& world, const char* name, engine::PrimitiveMesh mesh,
                               engine::Vector3 position, engine::Vector3 scale, engine::Color color);

// A camera like the game's: high above and behind, looking down the field.
engine::Camera* AddCamera(engine::World& world, engine::Vector3 position, engine::Vector3 target);

engine::RectTransform* AddRect(engine::World& world, const char* name, engine::Transform* parent,
                               engine::Vector2 anchorMin, engine::Vector2 anchorMax, engine::Vector2 pivot,
                               engine::Vector2 position, engine::Vector2 size);

}  // namespace gui_test
