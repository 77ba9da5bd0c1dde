#pragma once
// The game's view in a web page: a WebGL 2 context on the page's canvas, the renderer, and the
// page's input (touch, mouse, keyboard) for the world. The browser counterpart of RunWindow, but
// driven one frame at a time, since a page cannot run a loop of its own.
#include <functional>
#include <memory>
#include <string>

namespace engine {
class InputSource;
}

namespace outpost::render {

class WebView {
public:
    WebView();
    ~WebView();
    WebView(const WebView&) = delete;
    WebView& operator=(const WebView&) = delete;

    // Makes a WebGL 2 context on the canvas `selector` names ("#canvas"), starts the renderer with
    // the font at `fontPath` and listens to the page's input. False with a reason when the browser
    // has no WebGL 2 or the renderer cannot start.
    bool Open(const std::string& selector, const std::string& fontPath, std::string* error);

    // Touch (one finger steers the floating joystick; other fingers leave it alone), the mouse
    // and the keyboard, in the window's terms.
    engine::InputSource& input();

    // The canvas follows its size on the page: its pixels are the page's size times the device's
    // pixel ratio, capped at `maxPixelRatio` so a dense phone screen keeps its frame rate.
    void SetMaxPixelRatio(float maxPixelRatio);
    void RefreshSize();
    int width() const;   // [pixels] of the canvas
    int height() const;

    // Called with true when the page is hidden (another tab, the phone locked) and false when it
    // shows again. Held keys and the joystick are let go when it hides or loses focus.
    void SetVisibilityHandler(std::function<void(bool hidden)> handler);
    bool hidden() const;

    void ObserveMotion();  // once per stepped frame
    void Render();         // the current world into the canvas

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace outpost::render
