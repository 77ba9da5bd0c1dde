#pragma once
// The user interface model: canvases, rectangles, fill images and text labels. The renderer draws
// it; the game only sets values.
#include <string>
#include <vector>

#include "platform/component.h"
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

protected:
    void OnAttached() override;
    void OnDetaching() override;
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

    float width() const;  // of its rectangle, as last laid out (sizeDelta.x for point anchors)
    float height() const;
    // Moves the pivot to a point in screen pixels (origin bottom-left).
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
    std::string sprite;  // a shape the renderer knows: "rect", "rounded", "circle", "ring", "arrow", "shield", ...
    FillMethod fillMethod = FillMethod::None;
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float v);  // kept within [0, 1]
    bool raycastTarget = false;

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

protected:
    void OnAttached() override;
    void OnDetaching() override;
};

// Every canvas, image and text of the current world, for the renderer.
class UiRegistry {
public:
    static const std::vector<Canvas*>& canvases();
    static void Register(Canvas* c);
    static void Unregister(Canvas* c);
    // Lays out every canvas's rectangles for a screen of the given size (renderer and tests).
    static void Layout(int screenWidth, int screenHeight);
};

}  // namespace engine
