/*
 * Turns anchors, pivots and sizes into pixel rectangles and answers which button lies under a
 * pointer. Canvases, images and texts enter a per-world list when attached and leave it when
 * detached or destroyed. Layout starts at each listed canvas and works down through the children,
 * storing a rectangle in every RectTransform it meets; the button search reads those stored
 * rectangles, so Layout has to run first. Width, height and SetScreenPosition climb the parents
 * instead and compute afresh.
 */
#include "platform/maths/portable_math.h"
#include "platform/ui/ui.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/camera.h"
#include "platform/game_object.h"
#include "platform/render_model/per_world_list.h"
#include "platform/storage.h"
#include "platform/transform.h"

namespace engine {
namespace {
// Being a local static, the list is built on first use, so it does not depend on the order in
// which source files initialise their globals.
detail::PerWorldList<Canvas>& Canvases() {
    static detail::PerWorldList<Canvas> list;
    return list;
}
detail::PerWorldList<Image>& Images() {
    static detail::PerWorldList<Image> list;
    return list;
}
detail::PerWorldList<Text>& Texts() {
    static detail::PerWorldList<Text> list;
    return list;
}

// A rectangle in screen pixels (x, y of the bottom-left corner, w, h) and the pixels per
// interface unit that apply inside it.
struct Frame {
    Vector4 rect{0.0f};
    float scale = 1.0f;
    bool visible = true;
};

// Maps the fractions fx and fy of the span between the anchors to a pixel in the parent rectangle
// p. With anchors at 0.25 and 0.75, fx 0.5 and a parent 400 wide starting at 0, x is 200.
Vector2 AnchorPoint(Vector2 anchorMin, Vector2 anchorMax, const Vector4& p, float fx, float fy) {
    return {p.x + (anchorMin.x + (anchorMax.x - anchorMin.x) * fx) * p.z,
            p.y + (anchorMin.y + (anchorMax.y - anchorMin.y) * fy) * p.w};
}

// The element's rectangle inside its parent's: the anchors span a part of the parent, sizeDelta
// adds to that span, and the pivot sits anchoredPosition away from the anchors' point at the pivot.
Vector4 Place(const RectTransform& rt, const Vector4& p, float s) {
    Vector2 anchorMin = rt.anchorMin, anchorMax = rt.anchorMax, pivot = rt.pivot, at = rt.anchoredPosition;
    const RectTransform::WidePlacement& wide = rt.wide;
    // Dividing by s turns the parent's pixel width into interface units: 1600 pixels at scale 2
    // count as 800. The wide placement collapses both anchors into one point, so the size then
    // comes from sizeDelta alone.
    if (wide.minWidth > 0.0f && s > 0.0f && p.z / s >= wide.minWidth) {
        anchorMin = anchorMax = wide.anchor;
        pivot = wide.pivot;
        at = wide.anchoredPosition;
    }
    // The span is already in pixels, while sizeDelta still needs scaling. Anchors 0 and 1 in a
    // parent 400 wide, with sizeDelta.x -20 at scale 2, give 360.
    float w = (anchorMax.x - anchorMin.x) * p.z + rt.sizeDelta.x * s;
    float h = (anchorMax.y - anchorMin.y) * p.w + rt.sizeDelta.y * s;
    const Vector2 ref = AnchorPoint(anchorMin, anchorMax, p, pivot.x, pivot.y);
    float px = ref.x + at.x * s;
    float py = ref.y + at.y * s;
    return {px - pivot.x * w, py - pivot.y * h, w, h};
}

Frame CanvasFrame(const Canvas& c, int W, int H) {
    Frame f;
    f.scale = c.ScaleFor(W, H);
    if (c.mode == Canvas::Mode::ScreenOverlay) {
        f.rect = {0.0f, 0.0f, static_cast<float>(W), static_cast<float>(H)};
        return f;
    }
    // World canvas: its own rectangle (point-sized without one) hangs on the projected point.
    const RectTransform* rt = c.GetComponent<RectTransform>();
    Vector2 size = rt ? rt->sizeDelta * f.scale : Vector2(0.0f);
    Vector2 pivot = rt ? rt->pivot : Vector2(0.5f);
    Vector3 p(0.0f, 0.0f, -1.0f);
    if (const Camera* cam = Camera::main())
        p = cam->WorldToScreenPoint(c.transform().position(), static_cast<float>(W), static_cast<float>(H));
    f.visible = Camera::main() != nullptr && p.z > 0.0f;
    f.rect = {p.x - pivot.x * size.x, p.y - pivot.y * size.y, size.x, size.y};
    const float w = static_cast<float>(W), h = static_cast<float>(H);
    // The projected point itself must be on screen; otherwise a canvas whose object has left the
    // view would stick to the edge.
    if (c.keepOnScreen && f.visible && p.x >= 0.0f && p.x <= w && p.y >= 0.0f && p.y <= h) {
        // Each axis is shifted only if the canvas fits, because std::clamp needs its lower bound
        // not to exceed the upper one. A canvas 200 wide at x 700 on a screen 800 wide moves to
        // 600.
        if (size.x <= w) f.rect.x = std::clamp(f.rect.x, 0.0f, w - size.x);
        if (size.y <= h) f.rect.y = std::clamp(f.rect.y, 0.0f, h - size.y);
    }
    return f;
}

// The rectangle that the children of `o` are placed in, worked out from the current parents.
Frame FrameOf(const GameObject& o, int W, int H) {
    // The climb ends at the nearest canvas, which also supplies the scale. Without one, the
    // topmost object is placed in the whole screen at scale 1.
    if (const Canvas* c = o.GetComponent<Canvas>()) return CanvasFrame(*c, W, H);
    const Transform* parent = o.transform().parent();
    Frame f;
    if (parent) f = FrameOf(parent->gameObject(), W, H);
    else f.rect = {0.0f, 0.0f, static_cast<float>(W), static_cast<float>(H)};
    if (const RectTransform* rt = o.GetComponent<RectTransform>()) f.rect = Place(*rt, f.rect, f.scale);
    return f;
}

// Each rectangle is stored before its children are visited, since they are placed inside it. A
// child without a RectTransform hands its parent's frame on unchanged, and the scale stays the
// same all the way down.
void LayoutChildren(const GameObject& o, const Frame& frame) {
    const Transform& t = o.transform();
    for (int i = 0; i < t.childCount(); ++i) {
        GameObject& child = t.GetChild(i)->gameObject();
        if (child.GetComponent<Canvas>()) continue;  // a nested canvas is laid out as a root of its own
        Frame inner = frame;
        if (RectTransform* rt = child.GetComponent<RectTransform>()) {
            rt->SetParentRect(frame.rect);
            inner.rect = Place(*rt, frame.rect, frame.scale);
            rt->SetLaidOut(inner.rect);
        }
        LayoutChildren(child, inner);
    }
}
}  // namespace

// ---- Canvas --------------------------------------------------------------------------------------

Canvas::~Canvas() { Canvases().Remove(this); }
void Canvas::OnAttached() { Canvases().Add(&gameObject().world(), this); }
// World calls this before it frees the component, and the destructor then calls Remove again, so
// Remove must accept a part that has already left the list.
void Canvas::OnDetaching() { Canvases().Remove(this); }

float Canvas::ScaleFor(int screenWidth, int screenHeight) const {
    if (referenceShortSide > 0.0f && screenWidth > 0 && screenHeight > 0) {
        // A 1920 by 1080 screen with a reference of 540 gives 2, and so does the same screen
        // turned upright.
        const float byShortSide = static_cast<float>(std::min(screenWidth, screenHeight)) / referenceShortSide;
        // An overlay's `scale` reports the result; a world canvas's is its own size factor.
        return mode == Mode::ScreenOverlay ? byShortSide : byShortSide * (scale > 0.0f ? scale : 1.0f);
    }
    if (mode == Mode::ScreenOverlay && referenceResolution.x > 0.0f && referenceResolution.y > 0.0f &&
        screenWidth > 0 && screenHeight > 0) {
        float m = Clamp01(matchWidthOrHeight);
        // Blending logarithms makes opposite ratios cancel: a width ratio of 2 and a height ratio
        // of 0.5, matched at 0.5, give a scale of 1, where a plain average would give 1.25.
        float lw = engine::maths::Log(static_cast<float>(screenWidth) / referenceResolution.x);
        float lh = engine::maths::Log(static_cast<float>(screenHeight) / referenceResolution.y);
        return engine::maths::Exp(lw + (lh - lw) * m);
    }
    // A zero or negative scale falls back to 1, because width, height and SetScreenPosition divide
    // by the result.
    return scale > 0.0f ? scale : 1.0f;
}

// ---- RectTransform -------------------------------------------------------------------------------

float RectTransform::width() const {
    Frame f = FrameOf(gameObject(), Screen::width(), Screen::height());
    return f.rect.z / f.scale;
}

float RectTransform::height() const {
    Frame f = FrameOf(gameObject(), Screen::width(), Screen::height());
    return f.rect.w / f.scale;
}

void RectTransform::SetScreenPosition(Vector2 pixels) {
    const int W = Screen::width(), H = Screen::height();
    if (const Canvas* c = GetComponent<Canvas>()) {
        (void)c;  // a canvas's root rectangle is placed by its canvas, not by its position
        return;
    }
    Frame parent;
    if (const Transform* p = transform().parent()) parent = FrameOf(p->gameObject(), W, H);
    else parent.rect = {0.0f, 0.0f, static_cast<float>(W), static_cast<float>(H)};
    // Works back from the target pixel to the offset, using the plain anchors and pivot: a
    // reference point at 100, a target of 160 and scale 2 give 30.
    Vector2 ref = AnchorPoint(anchorMin, anchorMax, parent.rect, pivot.x, pivot.y);
    anchoredPosition = (pixels - ref) / parent.scale;
}

// ---- Image, Text ---------------------------------------------------------------------------------

Image::~Image() { Images().Remove(this); }
void Image::OnAttached() { Images().Add(&gameObject().world(), this); }
void Image::OnDetaching() { Images().Remove(this); }

void Image::setFillAmount(float v) {
    // Written so that NaN (an empty ratio such as 0 / 0) reads as empty.
    if (!(v > 0.0f)) v = 0.0f;
    else if (v > 1.0f) v = 1.0f;
    fillAmount_ = v;
}

Text::~Text() { Texts().Remove(this); }
void Text::OnAttached() { Texts().Add(&gameObject().world(), this); }
void Text::OnDetaching() { Texts().Remove(this); }

// ---- UiRegistry ----------------------------------------------------------------------------------

const std::vector<Canvas*>& UiRegistry::canvases() { return Canvases().Current(); }
void UiRegistry::Register(Canvas* c) {
    if (c) Canvases().Add(&c->gameObject().world(), c);
}
void UiRegistry::Unregister(Canvas* c) { Canvases().Remove(c); }
const std::vector<Image*>& UiRegistry::images() { return Images().Current(); }
const std::vector<Text*>& UiRegistry::texts() { return Texts().Current(); }

void UiRegistry::Layout(int screenWidth, int screenHeight) {
    // A size of zero or less becomes 1, so ScaleFor still receives positive dimensions and can use
    // the reference sizes.
    const int W = screenWidth > 0 ? screenWidth : 1;
    const int H = screenHeight > 0 ? screenHeight : 1;
    const auto& list = canvases();
    for (std::size_t i = 0; i < list.size(); ++i) {
        Canvas* c = list[i];
        Frame f = CanvasFrame(*c, W, H);
        c->visible_ = f.visible;
        // Only an overlay gets its result written back. A world canvas's scale is an input to
        // ScaleFor, so with a short-side reference storing the product would multiply it again at
        // every layout.
        if (c->mode == Canvas::Mode::ScreenOverlay) c->scale = f.scale;
        if (RectTransform* rt = c->GetComponent<RectTransform>()) {
            rt->SetParentRect({0.0f, 0.0f, static_cast<float>(W), static_cast<float>(H)});
            rt->SetLaidOut(f.rect);
        }
        LayoutChildren(c->gameObject(), f);
    }
}

namespace {

// Searches depth first: an inactive object rules out its whole subtree, a button is tested before
// its children, and earlier siblings win. A button hit whose key is None yields None, so the
// caller goes on to the next sibling.
KeyCode ButtonUnder(const Transform& t, Vector2 p) {
    if (!t.gameObject().activeInHierarchy()) return KeyCode::None;
    if (const UiButton* b = t.gameObject().GetComponent<UiButton>()) {
        const RectTransform* rt = t.gameObject().GetComponent<RectTransform>();
        if (rt) {
            const Vector4 r = rt->screenRect();
            if (p.x >= r.x && p.x <= r.x + r.z && p.y >= r.y && p.y <= r.y + r.w) return b->key;
        }
    }
    for (int i = 0; i < t.childCount(); ++i)
        if (const KeyCode k = ButtonUnder(*t.GetChild(i), p); k != KeyCode::None) return k;
    return KeyCode::None;
}

}  // namespace

KeyCode UiButtonAt(Vector2 pointer) {
    for (const Canvas* c : UiRegistry::canvases())
        if (c && c->mode == Canvas::Mode::ScreenOverlay && c->gameObject().activeInHierarchy())
            if (const KeyCode k = ButtonUnder(c->transform(), pointer); k != KeyCode::None) return k;
    return KeyCode::None;
}

}  // namespace engine
