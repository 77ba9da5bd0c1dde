/*
 * Draws antialiased shapes and text into an RGBA pixel buffer on the CPU. Each filled shape, line
 * or glyph gives Cover a bounding box and a function from a pixel's centre to its coverage,
 * derived from the distance to the shape's edge; Cover walks the box and Blend mixes the colour
 * in. Outlines and dashes are built from Line, and rectangles from FillPolygon. Later calls paint
 * over earlier ones, so the drawing order matters.
 */
#include "render/plan_canvas.h"

#include <algorithm>
#include <cmath>

#include "render/font_atlas.h"
#include "render/png_writer.h"

namespace outpost::render {

using engine::Vector2;

namespace {

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Distance from p to the segment ab.
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // t is the nearest point's place along ab, held to the ends. A segment of no length takes t =
    // 0, so the result is the distance to a and nothing is divided by zero.
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

// Signed distance to a convex polygon: negative inside. Exact outside near edges, which is all
// an antialiased edge needs.
float PolygonDistance(Vector2 p, const std::vector<Vector2>& c, float winding) {
    // Inside, the largest of the negative side distances belongs to the nearest edge: in a 10 x 10
    // square, (3, 5) gives -3. Outside, side distances are too short near a corner: (13, 14) has
    // sides 3 and 4 but lies 5 from the corner (10, 10), so the segment distance is used there.
    float inside = -1e9f;
    float outside = 1e9f;
    bool out = false;
    for (std::size_t i = 0; i < c.size(); ++i) {
        const Vector2 a = c[i], b = c[(i + 1) % c.size()];
        const Vector2 e = b - a;
        const float len = glm::length(e);
        // Two equal corners in a row make an edge without a direction; skipping it avoids a
        // division by zero.
        if (len <= 0.0f) continue;
        const float side = -winding * Cross(e, p - a) / len;  // > 0 outside this edge
        inside = std::max(inside, side);
        if (side > 0.0f) out = true;
        outside = std::min(outside, SegmentDistance(p, a, b));
    }
    return out ? outside : inside;
}

}  // namespace

// The size of pixels_ is computed from width_ and height_, so those must stay declared before it.
// The background's alpha is ignored: the canvas starts opaque, and Blend leaves the alpha byte
// alone.
PlanCanvas::PlanCanvas(int width, int height, Rgba bg)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4) {
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = bg.r;
        pixels_[i + 1] = bg.g;
        pixels_[i + 2] = bg.b;
        pixels_[i + 3] = 255;
    }
}

void PlanCanvas::Blend(int x, int y, Rgba c, float alpha) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // Coverage and the colour's own alpha multiply: coverage 0.5 with alpha 128 gives about 0.25,
    // so black over a value of 200 leaves 150.
    const float a = std::clamp(alpha, 0.0f, 1.0f) * (static_cast<float>(c.a) / 255.0f);
    if (a <= 0.0f) return;
    std::uint8_t* p =
        &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4];
    auto mix = [a](std::uint8_t under, std::uint8_t over) {
        return static_cast<std::uint8_t>(
            std::lround(static_cast<float>(under) * (1.0f - a) + static_cast<float>(over) * a));
    };
    p[0] = mix(p[0], c.r);
    p[1] = mix(p[1], c.g);
    p[2] = mix(p[2], c.b);
}

template <class F>
void PlanCanvas::Cover(float x0, float y0, float x1, float y1, Rgba color, F coverage) {
    // The box grows by a pixel or more on each side because the soft edge reaches half a pixel
    // past the shape. It is then cut to the canvas; a box wholly outside leaves the loops empty.
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1),
              iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    const int ix1 = std::min(width_ - 1, static_cast<int>(std::ceil(x1)) + 1),
              iy1 = std::min(height_ - 1, static_cast<int>(std::ceil(y1)) + 1);
    for (int y = iy0; y <= iy1; ++y)
        for (int x = ix0; x <= ix1; ++x) {
            const float c = coverage(Vector2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
            if (c > 0.0f) Blend(x, y, color, c);
        }
}

void PlanCanvas::FillPolygon(const std::vector<Vector2>& c, Rgba color) {
    if (c.size() < 3) return;
    float area = 0.0f;
    Vector2 lo = c[0], hi = c[0];
    for (std::size_t i = 0; i < c.size(); ++i) {
        area += Cross(c[i], c[(i + 1) % c.size()]);
        lo = glm::min(lo, c[i]);
        hi = glm::max(hi, c[i]);
    }
    // The sum is twice the signed area, and only its sign counts. It lets PolygonDistance treat
    // corners given in either direction alike.
    const float winding = area >= 0.0f ? 1.0f : -1.0f;
    // Coverage ramps over one pixel across the edge: a centre on the edge gets 0.5, one 0.25
    // inside gets 0.75, and one 0.5 inside is full.
    Cover(lo.x, lo.y, hi.x, hi.y, color,
          [&](Vector2 p) { return std::clamp(0.5f - PolygonDistance(p, c, winding), 0.0f, 1.0f); });
}

void PlanCanvas::StrokePolygon(const std::vector<Vector2>& c, float width, Rgba color) {
    // The modulo closes the outline from the last corner to the first. Line's round ends fill the
    // joints.
    for (std::size_t i = 0; i < c.size(); ++i) Line(c[i], c[(i + 1) % c.size()], width, color);
}

void PlanCanvas::FillRect(float x0, float y0, float x1, float y1, Rgba color) {
    FillPolygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, color);
}

void PlanCanvas::FillCircle(Vector2 o, float r, Rgba color) {
    Cover(o.x - r, o.y - r, o.x + r, o.y + r, color,
          [&](Vector2 p) { return std::clamp(r + 0.5f - glm::length(p - o), 0.0f, 1.0f); });
}

void PlanCanvas::StrokeCircle(Vector2 o, float r, float width, Rgba color) {
    const float half = 0.5f * width;
    // The ring is a band around radius r, so the distance that counts is the one to that circle,
    // and the box must reach half the width beyond it.
    Cover(o.x - r - half, o.y - r - half, o.x + r + half, o.y + r + half, color,
          [&](Vector2 p) { return std::clamp(half + 0.5f - std::abs(glm::length(p - o) - r), 0.0f, 1.0f); });
}

void PlanCanvas::Line(Vector2 a, Vector2 b, float width, Rgba color) {
    const float half = 0.5f * width;
    const Vector2 lo = glm::min(a, b) - Vector2(half), hi = glm::max(a, b) + Vector2(half);
    // Measuring to the segment rather than to the endless line gives round ends. A width of 3 is
    // full up to 1 pixel from the segment and fades to nothing at 2.
    Cover(lo.x, lo.y, hi.x, hi.y, color,
          [&](Vector2 p) { return std::clamp(half + 0.5f - SegmentDistance(p, a, b), 0.0f, 1.0f); });
}

void PlanCanvas::DashedLine(Vector2 a, Vector2 b, float width, float dash, Rgba color) {
    const float len = glm::length(b - a);
    // Besides guarding the division below, this stops a dash of zero or less, with which the loop
    // would never advance.
    if (len <= 0.0f || dash <= 0.0f) return;
    const Vector2 d = (b - a) / len;
    // Each step covers a dash and a gap, and the min cuts the last dash at b: length 8 with dash 3
    // draws 0 to 3 and 6 to 8.
    for (float t = 0.0f; t < len; t += 2.0f * dash) Line(a + d * t, a + d * std::min(len, t + dash), width, color);
}

float PlanCanvas::TextWidth(const FontAtlas& font, float px, std::string_view text) {
    return font.Measure(text) * px / FontAtlas::kBaseSize;
}

void PlanCanvas::Text(const FontAtlas& font, float x, float baseline, float px, std::string_view text, Rgba color) {
    const float k = px / FontAtlas::kBaseSize;
    const int aw = font.width(), ah = font.height();
    const std::vector<std::uint8_t>& atlas = font.pixels();
    if (aw <= 0 || ah <= 0 || atlas.empty()) return;
    // The atlas holds distances: 128 on the edge, 127 / kSpread per base pixel inwards.
    auto sample = [&](float u, float v) {
        // Texel centres lie at half positions, hence the 0.5. The clamp keeps the reads inside the
        // atlas and the value non-negative, so the cast below rounds down.
        const float fx = std::clamp(u * static_cast<float>(aw) - 0.5f, 0.0f, static_cast<float>(aw - 1));
        const float fy = std::clamp(v * static_cast<float>(ah) - 0.5f, 0.0f, static_cast<float>(ah - 1));
        const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
        const int x1 = std::min(x0 + 1, aw - 1), y1 = std::min(y0 + 1, ah - 1);
        const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
        auto at = [&](int xx, int yy) {
            return static_cast<float>(
                atlas[static_cast<std::size_t>(yy) * static_cast<std::size_t>(aw) + static_cast<std::size_t>(xx)]);
        };
        return (at(x0, y0) * (1 - tx) + at(x1, y0) * tx) * (1 - ty) + (at(x0, y1) * (1 - tx) + at(x1, y1) * tx) * ty;
    };
    float pen = x;
    char32_t prev = 0;
    for (std::size_t i = 0; i < text.size();) {
        // NextCodepoint moves i past the character it reads; the loop has no step of its own.
        const char32_t cp = NextCodepoint(text, i);
        if (prev) pen += font.Kerning(prev, cp) * k;
        const Glyph& g = font.Find(cp);
        // A glyph without width draws nothing but still advances the pen below.
        if (g.u1 > g.u0) {
            // The glyph's box on the canvas (y downwards): its top is y1 above the baseline.
            const float left = pen + g.x0 * k, right = pen + g.x1 * k;
            const float top = baseline - g.y1 * k, bottom = baseline - g.y0 * k;
            Cover(left, top, right, bottom, color, [&](Vector2 p) {
                // Cover also visits pixels around the box, where u and v would run past this
                // glyph's part of the atlas.
                if (p.x < left || p.x > right || p.y < top || p.y > bottom) return 0.0f;
                const float u = g.u0 + (g.u1 - g.u0) * (p.x - left) / (right - left);
                const float v = g.v0 + (g.v1 - g.v0) * (p.y - top) / (bottom - top);
                const float baseDistance = (sample(u, v) - 128.0f) * FontAtlas::kSpread / 127.0f;
                // The distance is in base pixels, so k turns it into canvas pixels and the edge
                // stays about one pixel soft at any text size.
                return std::clamp(0.5f + baseDistance * k, 0.0f, 1.0f);
            });
        }
        pen += g.advance * k;
        prev = cp;
    }
}

bool PlanCanvas::WritePng(const std::string& path, std::string* error) const {
    // The render:: is needed: inside the class, the plain name finds this member instead of the
    // free function.
    return render::WritePng(path, width_, height_, pixels_, error);
}

}  // namespace outpost::render
