#include "render/web_view.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/storage.h"
#include "render/gl.h"
#include "render/play_controls.h"
#include "render/renderer.h"
#include "render/scene_resolution.h"
#include "render/texture_library.h"
#include "render/web_gl_loader.h"
#include "render/web_startup_marks.h"
#include "render/window_input.h"

namespace outpost::render {
namespace {

// clang-format off
// True once the browser's GPU side has started (web/index.html's worker got its context, or
// web/page.js asked for the game's own): a context asked for now comes without a long wait.
// Quoted, so the closure compiler keeps the name the page sets.
EM_JS(int, outpost_page_graphics_warm, (), {
    return window['outpostGraphicsWarm'] ? 1 : 0;
});
// clang-format on

engine::KeyCode KeyOfCode(const char* code) {
    using engine::KeyCode;
    struct Entry {
        const char* code;
        KeyCode key;
    };
    static constexpr Entry kKeys[] = {
        {"KeyQ", KeyCode::Q},         {"KeyW", KeyCode::W},           {"KeyE", KeyCode::E},
        {"KeyR", KeyCode::R},         {"KeyA", KeyCode::A},           {"KeyS", KeyCode::S},
        {"KeyD", KeyCode::D},         {"ArrowUp", KeyCode::Up},       {"ArrowDown", KeyCode::Down},
        {"ArrowLeft", KeyCode::Left}, {"ArrowRight", KeyCode::Right}, {"Space", KeyCode::Space},
        {"KeyM", KeyCode::M},
    };
    for (const Entry& e : kKeys)
        if (std::strcmp(code, e.code) == 0) return e.key;
    return KeyCode::None;
}

}  // namespace

struct WebView::Impl {
    std::string selector;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    std::unique_ptr<Renderer> renderer;
    std::string fontPath;
    bool contextLost = false;
    bool redraw = false;           // the last picture may be gone (a new context, the page shown again)
    PlayControls controls{false};  // a browser tab is closed by the browser, not by the game
    float maxPixelRatio = 2.0f;
    int fbWidth = 1, fbHeight = 1;       // canvas pixels
    double cssWidth = 1, cssHeight = 1;  // the canvas's size on the page
    long steeringTouch = -1;             // the finger on the joystick, if any
    bool mouseDown = false;
    bool hidden = false;
    SceneResolution resolution;  // on a dense screen, slow frames draw the world at fewer pixels
    double lastDrawnMs = -1.0;

    // Page positions count y down from the canvas's top, the result counts it up from the bottom.
    // With a canvas of 400 x 300 on the page and 800 x 600 pixels, (100, 50) becomes (200, 500).
    engine::Vector2 ToPixels(double x, double y) const {
        return WindowToFramebuffer(x, y, static_cast<int>(std::lround(cssWidth)),
                                   static_cast<int>(std::lround(cssHeight)), fbWidth, fbHeight);
    }

    // For moments when the release events may go elsewhere or not come at all: lost focus, a
    // hidden page, a lost context. Without it a key or finger would count as held after the player
    // returns.
    void LetGo() {
        steeringTouch = -1;
        mouseDown = false;
        controls.input().ReleaseAll();
    }

    // Lets go of the joystick when its finger is not in this touch event's list, or, in an end or
    // a cancel (`lifting`), is one of the fingers it lifts.
    void ReleaseLostFinger(const EmscriptenTouchEvent& e, bool lifting) {
        if (steeringTouch < 0) return;
        for (int i = 0; i < e.numTouches; ++i) {
            const EmscriptenTouchPoint& t = e.touches[i];
            if (t.identifier == steeringTouch && !(lifting && t.isChanged)) return;
        }
        steeringTouch = -1;
        controls.PointerUp();
    }

    void InstallCallbacks();
    bool MakeContext(const EmscriptenWebGLContextAttributes& attrs, std::string* error);
};

bool WebView::Impl::MakeContext(const EmscriptenWebGLContextAttributes& attrs, std::string* error) {
    // web/page.js may ask for this context early, with these same attributes: keep both alike.
    context = emscripten_webgl_create_context(selector.c_str(), &attrs);
    if (context <= 0) {
        if (error) *error = "this browser cannot draw WebGL 2 on the page (the game needs it)";
        return false;
    }
    emscripten_webgl_make_context_current(context);
    const char* missing = nullptr;
    if (!gl::Load(WebGlSymbol, &missing)) {
        if (error) *error = std::string("the browser's WebGL 2 lacks ") + (missing ? missing : "a needed function");
        return false;
    }
    return true;
}

void WebView::Impl::InstallCallbacks() {
    const char* canvas = selector.c_str();
    // Touch: the first finger down owns the joystick until it lifts; returning true keeps the
    // page from scrolling, zooming or making mouse events of it. Every touch event lists every
    // finger on the screen (the lifted ones marked as changed in an end or cancel), so a steering
    // finger that is gone from one, or lifted in it, lets go of the joystick whichever fingers
    // stay down and in whatever order they came.
    emscripten_set_touchstart_callback(canvas, this, true,
                                       [](int, const EmscriptenTouchEvent* e, void* user) -> EM_BOOL {
                                           auto* self = static_cast<Impl*>(user);
                                           self->ReleaseLostFinger(*e, false);
                                           if (self->steeringTouch >= 0) return EM_TRUE;
                                           for (int i = 0; i < e->numTouches; ++i) {
                                               const EmscriptenTouchPoint& t = e->touches[i];
                                               if (!t.isChanged) continue;
                                               self->steeringTouch = t.identifier;
                                               self->mouseDown = false;
                                               self->controls.PointerDown(self->ToPixels(t.targetX, t.targetY));
                                               break;
                                           }
                                           return EM_TRUE;
                                       });
    emscripten_set_touchmove_callback(canvas, this, true,
                                      [](int, const EmscriptenTouchEvent* e, void* user) -> EM_BOOL {
                                          auto* self = static_cast<Impl*>(user);
                                          self->ReleaseLostFinger(*e, false);
                                          for (int i = 0; i < e->numTouches; ++i) {
                                              const EmscriptenTouchPoint& t = e->touches[i];
                                              if (t.isChanged && t.identifier == self->steeringTouch)
                                                  self->controls.PointerMove(self->ToPixels(t.targetX, t.targetY));
                                          }
                                          return EM_TRUE;
                                      });
    const auto lift = [](int, const EmscriptenTouchEvent* e, void* user) -> EM_BOOL {
        static_cast<Impl*>(user)->ReleaseLostFinger(*e, true);
        return EM_TRUE;
    };
    emscripten_set_touchend_callback(canvas, this, true, lift);
    emscripten_set_touchcancel_callback(canvas, this, true, lift);

    // The mouse steers as on the desktop: press on the canvas, drag anywhere, release anywhere.
    emscripten_set_mousedown_callback(canvas, this, true,
                                      [](int, const EmscriptenMouseEvent* e, void* user) -> EM_BOOL {
                                          auto* self = static_cast<Impl*>(user);
                                          if (e->button != 0 || self->steeringTouch >= 0) return EM_FALSE;
                                          self->mouseDown = true;
                                          self->controls.PointerDown(self->ToPixels(e->targetX, e->targetY));
                                          return EM_TRUE;
                                      });
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true,
                                      [](int, const EmscriptenMouseEvent* e, void* user) -> EM_BOOL {
                                          auto* self = static_cast<Impl*>(user);
                                          if (!self->mouseDown) return EM_FALSE;
                                          self->controls.PointerMove(self->ToPixels(e->canvasX, e->canvasY));
                                          return EM_TRUE;
                                      });
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true,
                                    [](int, const EmscriptenMouseEvent* e, void* user) -> EM_BOOL {
                                        auto* self = static_cast<Impl*>(user);
                                        if (e->button != 0 || !self->mouseDown) return EM_FALSE;
                                        self->mouseDown = false;
                                        self->controls.PointerUp();
                                        return EM_TRUE;
                                    });

    const auto key = [](int type, const EmscriptenKeyboardEvent* e, void* user) -> EM_BOOL {
        auto* self = static_cast<Impl*>(user);
        // Ctrl+R, Ctrl+W, Cmd+Q and the like belong to the browser, and must not reach the game's
        // developer keys on the way (R wipes the preferences).
        if (e->ctrlKey || e->metaKey || e->altKey) return EM_FALSE;
        const bool pressed = type == EMSCRIPTEN_EVENT_KEYDOWN;
        // Escape or P: the pause panel, as in the window.
        if (std::strcmp(e->code, "Escape") == 0 || std::strcmp(e->code, "KeyP") == 0) {
            if (pressed && !e->repeat) self->controls.PauseKey();
            return EM_TRUE;
        }
        const engine::KeyCode k = KeyOfCode(e->code);
        if (k == engine::KeyCode::None) return EM_FALSE;  // the browser's own keys keep working
        if (!e->repeat) self->controls.Key(k, pressed, e->shiftKey);
        return EM_TRUE;  // arrows and space would scroll the page
    };
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, key);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, key);

    // Not in the capture phase: there it would also catch every element of the page losing focus.
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false,
                                 [](int, const EmscriptenFocusEvent*, void* user) -> EM_BOOL {
                                     // The player turned to another window, the address bar or
                                     // the phone's notification shade: paused, as the window does.
                                     auto* self = static_cast<Impl*>(user);
                                     self->LetGo();
                                     self->controls.Leave();
                                     return EM_FALSE;
                                 });
    // A phone may take the GL context back (memory pressure, a long time in the background):
    // the game pauses, and when the browser gives a new context everything is uploaded again.
    // Returning true from the loss asks the browser to restore the context.
    emscripten_set_webglcontextlost_callback(canvas, this, true, [](int, const void*, void* user) -> EM_BOOL {
        auto* self = static_cast<Impl*>(user);
        self->contextLost = true;
        self->LetGo();
        self->controls.Leave();
        return EM_TRUE;
    });
    emscripten_set_webglcontextrestored_callback(canvas, this, true, [](int, const void*, void* user) -> EM_BOOL {
        auto* self = static_cast<Impl*>(user);
        emscripten_webgl_make_context_current(self->context);
        std::string error;
        auto fresh = std::make_unique<Renderer>();
        if (!fresh->Init(self->fontPath, &error)) {
            std::fprintf(stderr,
                         "outpost: the renderer cannot start again after the browser restored its GL "
                         "context: %s\n",
                         error.c_str());
            return EM_TRUE;
        }
        self->renderer = std::move(fresh);
        self->contextLost = false;
        self->redraw = true;
        return EM_TRUE;
    });
    emscripten_set_visibilitychange_callback(this, true,
                                             [](int, const EmscriptenVisibilityChangeEvent* e, void* user) -> EM_BOOL {
                                                 auto* self = static_cast<Impl*>(user);
                                                 const bool nowHidden = e->hidden != 0;
                                                 if (nowHidden == self->hidden) return EM_FALSE;
                                                 self->hidden = nowHidden;
                                                 if (!nowHidden) self->redraw = true;
                                                 if (nowHidden) {
                                                     self->LetGo();
                                                     self->controls.Leave();
                                                 }
                                                 return EM_FALSE;
                                             });
}

WebView::WebView() : impl_(std::make_unique<Impl>()) {}
WebView::~WebView() {
    if (impl_->context > 0) emscripten_webgl_destroy_context(impl_->context);
}

bool WebView::Open(const std::string& selector, const std::string& fontPath, std::string* error) {
    Impl& s = *impl_;
    s.selector = selector;
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE;  // as the desktop window: the renderer's own shapes are drawn smooth
    // Only WebGL 2 itself: emscripten would otherwise switch on every extension the browser
    // offers, one round trip to its GPU process each (some thirty), and the renderer needs none.
    attrs.enableExtensionsByDefault = EM_FALSE;
    s.fontPath = fontPath;
    s.renderer = std::make_unique<Renderer>();
    // The textures are painted while something else runs beside: before the context while the
    // browser's GPU side is still starting (asking for the context then would wait it out), else
    // after handing the shaders to the GPU side, which compiles them meanwhile.
    const bool gpuUp = outpost_page_graphics_warm() != 0;
    if (!gpuUp) {
        TextureLibrary();
        MarkStartup("textures");
    }
    if (!s.MakeContext(attrs, error)) return false;
    MarkStartup("context");
    if (gpuUp) {
        s.renderer->StartShaders();
        TextureLibrary();
        MarkStartup("textures");
    }
    if (!s.renderer->Init(fontPath, error)) return false;
    MarkStartup("renderer");
    EmscriptenVisibilityChangeEvent visibility;
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS) s.hidden = visibility.hidden != 0;
    s.InstallCallbacks();
    RefreshSize();
    return true;
}

PlayControls& WebView::controls() { return impl_->controls; }

void WebView::SetMaxPixelRatio(float maxPixelRatio) { impl_->maxPixelRatio = std::max(0.5f, maxPixelRatio); }

bool WebView::RefreshSize() {
    Impl& s = *impl_;
    const bool redraw = std::exchange(s.redraw, false);
    double w = 0, h = 0;
    if (emscripten_get_element_css_size(s.selector.c_str(), &w, &h) != EMSCRIPTEN_RESULT_SUCCESS || w < 1 || h < 1)
        return redraw;
    const double ratio =
        std::min(static_cast<double>(s.maxPixelRatio), std::max(0.5, emscripten_get_device_pixel_ratio()));
    const int fw = std::max(1, static_cast<int>(std::lround(w * ratio)));
    const int fh = std::max(1, static_cast<int>(std::lround(h * ratio)));
    s.cssWidth = w;
    s.cssHeight = h;
    if (fw == s.fbWidth && fh == s.fbHeight) return redraw;
    s.fbWidth = fw;
    s.fbHeight = fh;
    emscripten_set_canvas_element_size(s.selector.c_str(), fw, fh);
    engine::Screen::SetSize(fw, fh);
    s.controls.SetScreenSize(fw, fh);
    return true;
}

int WebView::width() const { return impl_->fbWidth; }
int WebView::height() const { return impl_->fbHeight; }
double WebView::pixelsPerCssPixel() const { return impl_->fbWidth / std::max(1.0, impl_->cssWidth); }

bool WebView::hidden() const { return impl_->hidden; }

// Like Render, needs an Open that succeeded, since `renderer` is null before.
void WebView::ObserveMotion() {
    if (!impl_->contextLost) impl_->renderer->ObserveMotion();
}

void WebView::Render(bool showJoystick) {
    Impl& s = *impl_;
    if (s.contextLost) return;
    const double now = emscripten_get_now();
    s.resolution.SetDensity(static_cast<float>(pixelsPerCssPixel()));
    if (s.lastDrawnMs >= 0.0) s.resolution.Observe(static_cast<float>((now - s.lastDrawnMs) / 1000.0), 1.0f / 60.0f);
    s.lastDrawnMs = now;
    s.renderer->SetSceneScale(s.resolution.scale());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    s.renderer->Render(s.fbWidth, s.fbHeight, showJoystick ? &s.controls.input().joystick() : nullptr,
                       &s.controls.panel());
}

}  // namespace outpost::render
