#pragma once
// The user interface model: canvases, rectangles, fill images and text labels. The renderer draws
// it; the game only sets values.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/input.h"
#include "platform/list_slot.h"
#include "platform/math.h"

namespace engine {

// Root of a piece of interface. Overlay canvases cover the screen; world canvases hang at their
// object's world position (projected by the main camera each frame) and keep a constant pixel size.
class Canvas final : public Component {
  public:
    ~Canvas() override;
    enum class Mode { ScreenOverlay, WorldSpace } mode = Mode::ScreenOverlay;
    int sortingOrder = 0;
    float scale = 1.0f;  // pixels per interface unit (overlay canvases follow the screen's size)
    // Overlay canvases with a reference resolution [interface units, both > 0] follow the screen:
    // the scale blends (geometrically) between width / reference width (matchWidthOrHeight 0) and
    // height / reference height (1). Without one, `scale` is used as set.
    Vector2 referenceResolution{0.0f};
    float matchWidthOrHeight = 0.5f;  // [0, 1]
    // [pixels, > 0 to use] One rule for a phone held either way: the scale is the screen's short
    // side over this (times `scale` for a world canvas), so an element keeps its share of the
    // short side upright and in landscape. Wins over referenceResolution. 0: not used.
    float referenceShortSide = 0.0f;
    // World canvases only: while its point is on screen, the canvas is shifted as little as needed
    // to stay wholly inside the screen (a sign over a pad near the screen's edge stays readable).
    bool keepOnScreen = false;

    // Pixels per interface unit for a screen of this size.
    float ScaleFor(int screenWidth, int screenHeight) const;
    // False for a world canvas whose object is behind the main camera (or when there is no main
    // camera), as of the last layout; overlay canvases are always visible.
    bool visible() const { return visible_; }

    // Kept by the engine's list of these parts; not for game code.
    mutable detail::ListSlot listSlot;

  protected:
    void OnAttached() override;
    void OnDetaching() override;

  private:
    friend class UiRegistry;
    bool visible_ = true;
};

// Placement of an interface element in its parent's rectangle, in interface units (pixels at
// scale 1). The element's rectangle: anchors (fractions of the parent rectangle), the anchored
// position of its pivot relative to the anchor point, and its size.
class RectTransform final : public Component {
  public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0.0f};
    Vector2 sizeDelta{100.0f, 100.0f};  // with equal anchors, the width and height

    // Where it goes instead while its parent is at least `minWidth` interface units wide: a phone
    // on its side has room beside the top row, and a label there leaves the picture of the field.
    struct WidePlacement {
        float minWidth = 0.0f;  // [interface units] 0: never
        Vector2 anchor{0.5f, 0.5f};
        Vector2 pivot{0.5f, 0.5f};
        Vector2 anchoredPosition{0.0f};
    };
    WidePlacement wide;

    // Of its rectangle [interface units], worked out from the current parents and Screen size
    // (sizeDelta.x for point anchors), so it holds before any layout has run.
    float width() const;
    float height() const;
    // Moves the pivot to a point in screen pixels (origin bottom-left) for the current Screen size,
    // by setting anchoredPosition.
    void SetScreenPosition(Vector2 pixels);
    // The rectangle in screen pixels as last laid out: x, y of the bottom-left corner, w, h.
    Vector4 screenRect() const { return screenRect_; }
    void SetLaidOut(Vector4 rect) { screenRect_ = rect; }
    Vector4 parentRect() const { return parentRect_; }
    void SetParentRect(Vector4 rect) { parentRect_ = rect; }

  private:
    Vector4 screenRect_{0.0f};
    Vector4 parentRect_{0.0f};
};

class Image final : public Component {
  public:
    ~Image() override;
    enum class FillMethod { None, Horizontal, Vertical, Radial };
    Color color{1, 1, 1, 1};
    std::string sprite;  // a shape the renderer knows ("rect", "rounded", "circle", ...) or a name registered for one
                         // (sprite_names.h)
    FillMethod fillMethod = FillMethod::None;
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float v);  // kept within [0, 1]
    bool raycastTarget = false;

    // Kept by the engine's list of these parts; not for game code.
    mutable detail::ListSlot listSlot;

  protected:
    void OnAttached() override;
    void OnDetaching() override;

  private:
    float fillAmount_ = 1.0f;
};

class Text final : public Component {
  public:
    ~Text() override;
    std::string text;
    float fontSize = 28.0f;  // [interface units]
    Color color{1, 1, 1, 1};
    enum class Align { Left, Center, Right } align = Align::Center;
    bool outline = true;

    // Kept by the engine's list of these parts; not for game code.
    mutable detail::ListSlot listSlot;

  protected:
    void OnAttached() override;
    void OnDetaching() override;
};

// An element of an overlay pressed on the screen: while it shows, a pointer pressed on its
// rectangle reaches the game as `key` held down (the window and the page send it), so the press is
// read, recorded and replayed like any key.
class UiButton final : public Component {
  public:
    KeyCode key = KeyCode::None;
};

// The key of the shown button under a pointer [pixels, origin bottom-left] as of the last layout;
// None when no button is there.
KeyCode UiButtonAt(Vector2 pointer);

// Every canvas, image and text of the current world, for the renderer (creation order).
class UiRegistry {
  public:
    static const std::vector<Canvas*>& canvases();
    static void Register(Canvas* c);
    static void Unregister(Canvas* c);
    static const std::vector<Image*>& images();
    static const std::vector<Text*>& texts();
    // Lays out every canvas's rectangles for a screen of the given size (renderer and tests):
    // overlay canvases cover the screen; a world canvas is centred (at its rectangle's pivot) on
    // the main camera's projection of its object, at its own pixel scale. Nested elements are
    // placed in the rectangle of the nearest ancestor that has one.
    static void Layout(int screenWidth, int screenHeight);
};

}  // namespace engine
