#pragma once
// Turns the interface model (canvases, images, labels) into screen quads for one batched draw:
// images become shapes the fragment shader draws crisply at any size, labels become glyph quads
// from the font atlas. Pure CPU work, so the layout of a frame can be checked without a GPU.
#include <string>
#include <vector>

#include "platform/math.h"

namespace engine {
class Canvas;
class Transform;
}  // namespace engine

namespace outpost::render {

class FontAtlas;
class FloatingJoystick;

// Shapes the interface knows by sprite name; unknown names draw as a rounded rectangle.
enum class UiShape : int {
    Rect = 0,
    Rounded,
    Circle,
    Ring,
    Arrow,
    Shield,
    Star,
    Cross,
    Heart,
    Diamond,
    Triangle,
    Pill,
    Glyph,
    Glow,
    Token,
    Soldier
};
UiShape ShapeOfSprite(const std::string& sprite, bool* known = nullptr);

struct UiVertex {
    float x, y;  // [pixels] origin bottom-left
    float u, v;  // 0..1 across the element (glyphs: atlas coordinates)
    float r, g, b, a;
    float w, h;        // [pixels] the element's size, for crisp edges and round corners
    float shape;       // UiShape
    float fillMethod;  // engine::Image::FillMethod; glyphs: screen pixels per atlas pixel
    float fill;        // fill amount; glyphs: outline width [pixels]
    float angle;       // [radians] arrows point this way; glyphs: 0
};

struct UiBatch {
    std::vector<UiVertex> vertices;           // four per quad, counter-clockwise from the bottom-left
    std::vector<std::string> unknownSprites;  // sprite names seen this frame that have no shape
    int quads() const { return static_cast<int>(vertices.size() / 4); }
};

// Builds the quads of every active canvas of the current world, world-anchored canvases first
// (farthest first) and overlays by sorting order, then the joystick when it is held. Call after
// UiRegistry::Layout for the same screen size.
// World-anchored elements over the figure standing at `followed` (the player the camera follows)
// are drawn faint, so no label hides him; his own bars stay as they are.
void BuildUi(int screenWidth, int screenHeight, const FontAtlas* font, const FloatingJoystick* joystick, UiBatch& out,
             const engine::Transform* followed = nullptr);

// Appends one plain shape filling `rect` (x, y, w, h in pixels).
void BuildShape(UiShape shape, engine::Vector4 rect, engine::Vector4 color, UiBatch& out);

// Appends the quads of one label inside `rect` (x, y, w, h in pixels).
void BuildText(const FontAtlas& font, const std::string& text, float pixelSize, int align, engine::Vector4 color,
               bool outline, engine::Vector4 rect, UiBatch& out);

}  // namespace outpost::render
