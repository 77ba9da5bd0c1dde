/*
 * Walks the active canvases and appends four vertices per quad to a UiBatch, in the order they are
 * to be painted, since a later quad lies over an earlier one. BuildUi empties the batch, sorts the
 * canvases and hands each to Element, which recurses through its objects and sends images to Quad
 * and labels to BuildText. The joystick comes last, over everything. Coordinates are screen pixels
 * with y upward. Rectangles must be laid out for the same screen size beforehand, because they are
 * read here and not computed.
 */
#include "render/ui_builder.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/camera/camera.h"
#include "platform/game_object.h"
#include "platform/ui/sprite_names.h"
#include "platform/ui/ui.h"
#include "render/font_atlas.h"
#include "render/joystick.h"

namespace outpost::render {
namespace {

using engine::Vector4;

// Multiplies the element's own alpha, so a colour at 0.5 is drawn at 0.15.
constexpr float kFaintAlpha = 0.3f;
constexpr float kFigureHeight = 1.8f;  // [world units] a standing figure

// `rect` is x, y, width, height, but `uv` holds two corners (u0, v0, u1, v1); giving v0 > v1 flips
// the picture, as glyphs need. Everything except position and uv is repeated on all four vertices,
// so any one of them describes the whole quad.
void Quad(UiBatch& out, Vector4 rect, Vector4 uv, Vector4 color, float shape, float fillMethod, float fill, float angle,
          float w, float h) {
    const float x0 = rect.x, y0 = rect.y, x1 = rect.x + rect.z, y1 = rect.y + rect.w;
    const float u0 = uv.x, v0 = uv.y, u1 = uv.z, v1 = uv.w;
    auto vert = [&](float x, float y, float u, float v) {
        out.vertices.push_back({x, y, u, v, color.x, color.y, color.z, color.w, w, h, shape, fillMethod, fill, angle});
    };
    vert(x0, y0, u0, v0);
    vert(x1, y0, u1, v0);
    vert(x1, y1, u1, v1);
    vert(x0, y1, u0, v1);
}

// Strict comparisons: rectangles that merely share an edge do not overlap.
bool Overlaps(Vector4 a, Vector4 b) { return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w; }

// Counts `root` itself as under it, and compares by address while climbing the parents.
bool IsUnder(const engine::Transform& t, const engine::Transform& root) {
    for (const engine::Transform* p = &t; p; p = p->parent())
        if (p == &root) return true;
    return false;
}

// Projects the feet and a point kFigureHeight above them. Feet at (400, 100) and head at (400,
// 180) give a box at x 380, y 100, 40 wide and 80 tall. Returns false, leaving `box` untouched,
// when either point is not in front of the camera.
bool FigureBox(const engine::Camera& cam, engine::Vector3 feet, int sw, int sh, Vector4& box) {
    const float w = static_cast<float>(sw), h = static_cast<float>(sh);
    const engine::Vector3 a = cam.WorldToScreenPoint(feet, w, h);
    const engine::Vector3 b = cam.WorldToScreenPoint(feet + engine::Vector3(0.0f, kFigureHeight, 0.0f), w, h);
    if (a.z <= 0.0f || b.z <= 0.0f) return false;
    // Seen from straight above, feet and head can fall on the same row; one pixel keeps the box
    // from vanishing.
    const float tall = std::max(std::abs(b.y - a.y), 1.0f);
    box = Vector4(0.5f * (a.x + b.x) - 0.25f * tall, std::min(a.y, b.y), 0.5f * tall, tall);
    return true;
}

// `faintOver`: for world-anchored elements, where they are drawn faint (null: nowhere).
void Element(const engine::GameObject& obj, const engine::Canvas& canvas, int sw, int sh, const FontAtlas* font,
             const Vector4* faintOver, UiBatch& out) {
    // Ends the whole branch: children of an inactive object are not visited.
    if (!obj.activeInHierarchy()) return;
    const auto* rt = obj.GetComponent<engine::RectTransform>();
    // An object without a RectTransform draws nothing itself, but its children are still visited
    // below.
    if (rt) {
        const Vector4 r = rt->screenRect();
        // A label hung in the world over the followed figure would hide him: it is drawn faint there.
        const float alpha = faintOver && canvas.mode == engine::Canvas::Mode::WorldSpace && Overlaps(r, *faintOver)
                                ? kFaintAlpha
                                : 1.0f;
        // The image goes before the text of the same object, and both before the children, so
        // labels lie over their background.
        if (const auto* img = obj.GetComponent<engine::Image>(); img && img->color.a > 0.0f && r.z > 0 && r.w > 0) {
            bool known = true;
            const UiShape shape = ShapeOfSprite(img->sprite, &known);
            // Each unknown name is listed once per frame however many images use it; the image is
            // still drawn, with the fallback shape.
            if (!known && std::find(out.unknownSprites.begin(), out.unknownSprites.end(), img->sprite) ==
                              out.unknownSprites.end())
                out.unknownSprites.push_back(img->sprite);
            float angle = 0.0f;
            const engine::SpriteName* named = engine::FindSprite(img->sprite);
            if (named && named->pointsDown) {
                // A pointer over something in the world points straight down at it.
                angle = -3.14159265f * 0.5f;
            } else if (shape == UiShape::Arrow) {
                // Edge arrows are placed, never turned: point them away from the screen's centre,
                // toward what they show.
                const float dx = r.x + 0.5f * r.z - 0.5f * static_cast<float>(sw);
                const float dy = r.y + 0.5f * r.w - 0.5f * static_cast<float>(sh);
                // Within about a pixel of the centre there is no useful direction, so the arrow
                // points up. On a 1280 x 720 screen an arrow centred at (1240, 360) has dx 600 and
                // dy 0, which gives angle 0: to the right.
                angle = (std::abs(dx) + std::abs(dy) > 1.0f) ? std::atan2(dy, dx) : 3.14159265f * 0.5f;
            }
            const float fillMethod = static_cast<float>(static_cast<int>(img->fillMethod));
            // Without a fill method the stored amount is ignored and the shape is drawn whole.
            const float fill = img->fillMethod == engine::Image::FillMethod::None ? 1.0f : img->fillAmount();
            if (fill > 0.0f)
                Quad(out, r, Vector4(0, 0, 1, 1),
                     Vector4(img->color.r, img->color.g, img->color.b, img->color.a * alpha),
                     static_cast<float>(static_cast<int>(shape)), fillMethod, fill, angle, r.z, r.w);
        }
        if (const auto* txt = obj.GetComponent<engine::Text>();
            txt && font && !txt->text.empty() && txt->color.a > 0.0f) {
            const float px = txt->fontSize * canvas.ScaleFor(sw, sh);
            BuildText(*font, txt->text, px, static_cast<int>(txt->align),
                      Vector4(txt->color.r, txt->color.g, txt->color.b, txt->color.a * alpha), txt->outline, r, out);
        }
    }
    const engine::Transform& t = obj.transform();
    for (int i = 0; i < t.childCount(); ++i) {
        const engine::GameObject& child = t.GetChild(i)->gameObject();
        if (child.GetComponent<engine::Canvas>()) continue;  // a nested canvas is drawn as a root of its own
        // The overlap is tested afresh on each child's own rectangle, so one part of a label can
        // be faint while its neighbour stays clear.
        Element(child, canvas, sw, sh, font, faintOver, out);
    }
}

}  // namespace

// `known` may be null. The table has no name for UiShape::Glyph, so a sprite cannot take that
// shape, whose quads use the fill fields for other values.
UiShape ShapeOfSprite(const std::string& s, bool* known) {
    struct Named {
        std::string_view name;
        UiShape shape;
    };
    // The renderer's own shapes, named by their looks; a game's names for them are registered
    // (engine::RegisterSprite) and looked up after these.
    static constexpr Named kNames[] = {
        {"", UiShape::Rect},           {"rect", UiShape::Rect},       {"rounded", UiShape::Rounded},
        {"circle", UiShape::Circle},   {"ring", UiShape::Ring},       {"arrow", UiShape::Arrow},
        {"shield", UiShape::Shield},   {"star", UiShape::Star},       {"cross", UiShape::Cross},
        {"heart", UiShape::Heart},     {"diamond", UiShape::Diamond}, {"triangle", UiShape::Triangle},
        {"pill", UiShape::Pill},       {"glow", UiShape::Glow},       {"token", UiShape::Token},
        {"soldier", UiShape::Soldier},
    };
    // A registration replaces the name to look up: the table is searched for its shape, not for
    // `s`. If that shape is missing from the table, the sprite counts as unknown too.
    const engine::SpriteName* registered = engine::FindSprite(s);
    const std::string_view shapeName = registered ? std::string_view(registered->shape) : std::string_view(s);
    for (const Named& n : kNames)
        if (n.name == shapeName) {
            if (known) *known = true;
            return n.shape;
        }
    if (known) *known = false;
    return UiShape::Rounded;
}

void BuildShape(UiShape shape, Vector4 rect, Vector4 color, UiBatch& out) {
    Quad(out, rect, Vector4(0, 0, 1, 1), color, static_cast<float>(static_cast<int>(shape)), 0, 1, 0, rect.z, rect.w);
}

// Lines break only at newlines; nothing is wrapped or clipped, so long text runs past `rect`.
// `align` 0 is left, 2 is right and any other value is centred.
void BuildText(const FontAtlas& font, const std::string& text, float px, int align, Vector4 color, bool outline,
               Vector4 rect, UiBatch& out) {
    if (px <= 0.5f) return;
    // Screen pixels per atlas pixel; it also travels to the shader in the glyph's fillMethod
    // field.
    const float k = px / FontAtlas::kBaseSize;
    // Descent is subtracted here and added in capCentre, so both lines need it negative below the
    // baseline.
    const float lineHeight = (font.ascent() - font.descent() + font.lineGap()) * k;
    // Split into lines first, to centre the block vertically in its rectangle.
    std::vector<std::string_view> lines;
    std::string_view all(text);
    // A trailing newline yields an empty last line, which still counts towards the block's height
    // and shifts the text up.
    for (std::size_t start = 0;;) {
        const std::size_t nl = all.find('\n', start);
        lines.push_back(all.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    const float capCentre = 0.5f * (font.ascent() + font.descent()) * k;  // middle of a line above its baseline
    // Baseline of the top line. With rect.y 0, height 100, two lines of 20 and capCentre 5, it is
    // 50 + 20 - 10 - 5 = 55 and the next is 35; the line middles, 60 and 40, lie evenly about 50.
    float baseline = rect.y + 0.5f * rect.w + 0.5f * blockHeight - 0.5f * lineHeight - capCentre;
    // 11% of the text size but at least 1.5 pixels: size 20 gives 2.2, size 10 gives 1.5. The
    // limit from kSpread is applied last, so for tiny text it wins over the minimum.
    const float outlinePx = outline ? std::min(std::max(1.5f, px * 0.11f), FontAtlas::kSpread * k * 0.9f) : 0.0f;
    for (std::string_view line : lines) {
        const float width = font.Measure(line) * k;
        float pen = align == 0 ? rect.x : align == 2 ? rect.x + rect.z - width : rect.x + 0.5f * (rect.z - width);
        char32_t prev = 0;
        for (std::size_t i = 0; i < line.size();) {
            // Moves `i` past the character it reads; the loop has no other step.
            const char32_t cp = NextCodepoint(line, i);
            if (prev) pen += font.Kerning(prev, cp) * k;
            const Glyph& g = font.Find(cp);
            // A glyph with no area in the atlas, such as a space, adds no quad but still advances
            // the pen.
            if (g.u1 > g.u0) {
                const Vector4 quad(pen + g.x0 * k, baseline + g.y0 * k, (g.x1 - g.x0) * k, (g.y1 - g.y0) * k);
                // Atlas rows run top-down; the quad's bottom edge takes the glyph's bottom row.
                Quad(out, quad, Vector4(g.u0, g.v1, g.u1, g.v0), color,
                     static_cast<float>(static_cast<int>(UiShape::Glyph)), k, outlinePx, 0.0f, quad.z, quad.w);
            }
            pen += g.advance * k;
            prev = cp;
        }
        baseline -= lineHeight;
    }
}

// With a null `font` the images are drawn without labels.
void BuildUi(int sw, int sh, const FontAtlas* font, const FloatingJoystick* joystick, UiBatch& out,
             const engine::Transform* followed) {
    out.vertices.clear();
    out.unknownSprites.clear();
    const engine::Camera* cam = engine::Camera::main();
    // The followed figure's box on the screen: from his feet to the top of his head, as wide as
    // half his height.
    Vector4 figure(0.0f);
    const bool hasFigure = followed && cam && FigureBox(*cam, followed->position(), sw, sh, figure);
    struct Entry {
        const engine::Canvas* canvas;
        bool world;
        float depth;
    };
    std::vector<Entry> order;
    for (const engine::Canvas* c : engine::UiRegistry::canvases()) {
        if (!c || !c->gameObject().activeInHierarchy() || !c->visible()) continue;
        const bool world = c->mode == engine::Canvas::Mode::WorldSpace;
        float depth = 0.0f;
        if (world) {
            // Without a main camera, world canvases have no depth or place on the screen and are
            // left out.
            if (!cam) continue;
            depth =
                cam->WorldToScreenPoint(c->transform().position(), static_cast<float>(sw), static_cast<float>(sh)).z;
            if (depth <= 0.0f) continue;  // behind the camera: not drawn mirrored onto the screen
        }
        order.push_back({c, world, depth});
    }
    // Depths 10 and 30 with overlays of order 5 and 0 are painted as 30, 10, 0, 5. The sort is
    // stable so that equal canvases keep their registry order and do not swap between frames.
    std::stable_sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) {
        if (a.world != b.world) return a.world;  // world-anchored bars under the overlay
        if (a.world) return a.depth > b.depth;   // farther bars first
        return a.canvas->sortingOrder < b.canvas->sortingOrder;
    });
    for (const Entry& e : order) {
        const bool own = followed && IsUnder(e.canvas->transform(), *followed);  // his own health bar stays clear
        Element(e.canvas->gameObject(), *e.canvas, sw, sh, font, hasFigure && !own ? &figure : nullptr, out);
    }

    // Painted glow, ring, knob, so the knob stays on top. A radius of 60 gives widths of 150, 120
    // and 54.
    if (joystick && joystick->active()) {
        const float r = joystick->radius();
        const engine::Vector2 c = joystick->center(), k = joystick->knob();
        const float ring = static_cast<float>(static_cast<int>(UiShape::Ring));
        const float knob = static_cast<float>(static_cast<int>(UiShape::Circle));
        const float glow = static_cast<float>(static_cast<int>(UiShape::Glow));
        Quad(out, Vector4(c.x - r * 1.25f, c.y - r * 1.25f, r * 2.5f, r * 2.5f), Vector4(0, 0, 1, 1),
             Vector4(0, 0, 0, 0.25f), glow, 0, 1, 0, r * 2.5f, r * 2.5f);
        Quad(out, Vector4(c.x - r, c.y - r, 2 * r, 2 * r), Vector4(0, 0, 1, 1), Vector4(1, 1, 1, 0.55f), ring, 0, 1, 0,
             2 * r, 2 * r);
        const float kr = r * 0.45f;
        Quad(out, Vector4(k.x - kr, k.y - kr, 2 * kr, 2 * kr), Vector4(0, 0, 1, 1), Vector4(1, 1, 1, 0.9f), knob, 0, 1,
             0, 2 * kr, 2 * kr);
    }
}

}  // namespace outpost::render
