#pragma once
// A small software canvas for maps and diagrams written as PNG files: filled and outlined convex
// shapes, discs, lines and text, antialiased, with nothing but the CPU. The level plans draw on
// it, so they need no display and come out the same on every machine.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace outpost::render {

class FontAtlas;

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

class PlanCanvas {
  public:
    // Pixel coordinates: x to the right, y downwards, (0, 0) the top-left corner.
    PlanCanvas(int width, int height, Rgba background);
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }  // RGBA, top row first

    // A convex polygon, its corners in order (either winding).
    void FillPolygon(const std::vector<engine::Vector2>& corners, Rgba color);
    void StrokePolygon(const std::vector<engine::Vector2>& corners, float width, Rgba color);
    void FillRect(float x0, float y0, float x1, float y1, Rgba color);
    void FillCircle(engine::Vector2 centre, float radius, Rgba color);
    void StrokeCircle(engine::Vector2 centre, float radius, float width, Rgba color);
    void Line(engine::Vector2 a, engine::Vector2 b, float width, Rgba color);
    // Dashes of `dash` pixels with gaps as long.
    void DashedLine(engine::Vector2 a, engine::Vector2 b, float width, float dash, Rgba color);
    // Text with its baseline at `baseline`, starting at `x`, `pixelSize` tall (em size).
    void Text(const FontAtlas& font, float x, float baseline, float pixelSize, std::string_view text, Rgba color);
    static float TextWidth(const FontAtlas& font, float pixelSize, std::string_view text);

    bool WritePng(const std::string& path, std::string* error) const;

  private:
    // Blends `color` at coverage `alpha` [0, 1] into one pixel.
    void Blend(int x, int y, Rgba color, float alpha);
    // Covers every pixel of the box by the coverage that `coverage(px, py)` gives its centre.
    template <class F>
    void Cover(float x0, float y0, float x1, float y1, Rgba color, F coverage);

    int width_, height_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace outpost::render
