#pragma once
// Draws the current world: models batched by primitive shape with one instanced call each, one
// shadow pass from the sun, effects and tracers as instanced quads, the interface as one batch of
// shapes and glyphs. A GL 3.3 core context must be current for every call.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace outpost::render {

class FloatingJoystick;
class PausePanel;
struct ScreenNotice;

struct FrameStats {
    int drawCalls = 0;
    int instances = 0;  // model parts drawn in the main pass
    int shadowCasters = 0;
    int billboards = 0;  // effect quads and tracers
    int uiQuads = 0;
    int sceneWidth = 0, sceneHeight = 0;  // pixels the 3D scene was drawn at
};

// Whether a GL renderer named `rendererName` (GL_RENDERER) is Mesa's software rasteriser, whose
// rasterising threads can draw the first part of a frame while the rest is still being set up if
// the frame is flushed in parts. A GPU (and a tiling phone GPU above all) is never flushed
// mid-frame.
bool RastersOnTheCpu(std::string_view rendererName);
// How many threads Mesa's software rasteriser draws with here (0 when it draws in the caller's).
int SoftwareRasterThreads();

class Renderer {
  public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Hands GL the shader programs to compile, without waiting for them: a caller with other work
    // before Init (painting the textures) calls it first, so that the compiling runs beside that.
    void StartShaders();
    // Compiles the shaders (unless StartShaders already began), uploads shapes, textures and the
    // font atlas read from `fontPath`, then takes the compiled programs. False with a reason when
    // the font cannot be read, a shader does not build or GL refuses something.
    bool Init(const std::string& fontPath, std::string* error);

    // Records where glowing models are, once per stepped frame, so fast ones (bullets, shells)
    // can be drawn with a tracer behind them.
    void ObserveMotion();

    // Draws one frame of the current world into the bound framebuffer of `width` x `height` pixels,
    // with the pause panel on top while it is up, and a designer's notice (reloads, content
    // faults) over everything when there is one.
    void Render(int width, int height, const FloatingJoystick* joystick, const PausePanel* pause = nullptr,
                const ScreenNotice* notice = nullptr);

    // Draws the 3D scene at `scale` of the screen's pixels across and down (clamped to [0.25, 1]),
    // stretched to the screen; the interface stays at full resolution. 1 draws straight to the screen.
    void SetSceneScale(float scale);

    const FrameStats& stats() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace outpost::render
