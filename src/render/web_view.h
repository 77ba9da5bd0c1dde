#pragma once
// The game's view in a web page: a WebGL 2 context on the page's canvas, the renderer, and the
// page's input (touch, mouse, keyboard) for the world. The browser counterpart of RunWindow, but
// driven one frame at a time, since a page cannot run a loop of its own.
#include <memory>
#include <string>

namespace outpost::render {

class PlayControls;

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

    // What the page's touch (one finger steers the floating joystick; other fingers leave it
    // alone), mouse and keyboard do, as in the window: steering, the developer keys, and the pause
    // panel (Escape or P, the page hidden) with Resume and Restart level.
    PlayControls& controls();

    // The canvas follows its size on the page: its pixels are the page's size times the device's
    // pixel ratio, capped at `maxPixelRatio` so a dense phone screen keeps its frame rate.
    void SetMaxPixelRatio(float maxPixelRatio);
    // True when the canvas needs drawing anew even while the game stands still: its pixel size
    // changed, its GL context came back, or the page shows again.
    bool RefreshSize();
    int width() const;  // [pixels] of the canvas
    int height() const;
    double pixelsPerCssPixel() const;  // canvas pixels per CSS pixel of the page

    // The page is hidden (another tab, the phone locked) or loses focus: the game pauses, as a
    // window that loses focus does, and stays paused with its panel up when the page comes back.
    bool hidden() const;

    void ObserveMotion();  // once per stepped frame
    // The current world into the canvas, with the joystick when `showJoystick` (the player's own
    // input steers) and the pause panel while it is up.
    void Render(bool showJoystick);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace outpost::render
