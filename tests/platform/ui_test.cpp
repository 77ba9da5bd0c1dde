// The interface model: fill images, rectangle layout, screen placement and world-anchored canvases.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "platform/camera/camera.h"
#include "platform/game_object.h"
#include "platform/storage.h"
#include "platform/ui/ui.h"
#include "platform/world.h"
#include "support/case_printing.h"

using namespace engine;

namespace {

// Fixture that pins the screen to 1000 x 500 for one test. The size is static state reached
// through Screen, so SetUp stores the previous size and TearDown puts it back; otherwise later
// tests would inherit these dimensions.
class UiOnScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        w_ = Screen::width();
        h_ = Screen::height();
        Screen::SetSize(1000, 500);
    }
    void TearDown() override { Screen::SetSize(w_, h_); }

  private:
    int w_ = 0, h_ = 0;
};

// A terse layout description for the case tables. The defaults give a 100 x 100 rectangle centred
// on its parent. The tables fill it by position in the order declared here, and all five fields
// have the same type, so swapping two of them would still compile and silently change what the
// tables mean.
struct Rect {
    Vector2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, anchoredPosition{0.0f}, sizeDelta{100.0f};
};

// Copies the description onto a new RectTransform under the given parent. The object belongs to
// the world, so the returned pointer is good only while that world and the object live.
RectTransform* AddRect(World& world, const char* name, Transform* parent, const Rect& r) {
    GameObject* o = world.CreateGameObject(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = r.anchorMin;
    rt->anchorMax = r.anchorMax;
    rt->pivot = r.pivot;
    rt->anchoredPosition = r.anchoredPosition;
    rt->sizeDelta = r.sizeDelta;
    return rt;
}

// Sets no mode and so relies on the canvas's default being the overlay kind; the world canvas
// tests set WorldSpace themselves. The scale is the number of pixels per interface unit.
Canvas* MakeOverlay(World& world, float scale = 1.0f) {
    GameObject* o = world.CreateGameObject("Canvas");
    o->AddComponent<RectTransform>();
    auto* c = o->AddComponent<Canvas>();
    c->scale = scale;
    return c;
}

// Rectangles travel as a Vector4: x and y are the bottom-left corner, z the width and w the
// height. The components are checked one by one, so a failure shows which of them is off.
void ExpectRect(Vector4 actual, Vector4 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

}  // namespace

// ---- Fill images --------------------------------------------------------------------------------

struct FillCase {
    float given;
    float kept;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// FillCase. It prints the given value in place of a dump of the struct's bytes.
void PrintTo(const FillCase& c, std::ostream* os) { *os << "fill " << c.given; }

class FillAmount : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillAmount, IsKeptWithinZeroAndOne) {
    World world;
    auto* image = world.CreateGameObject("Front")->AddComponent<Image>();
    image->setFillAmount(GetParam().given);
    EXPECT_FLOAT_EQ(image->fillAmount(), GetParam().kept);
}

// Values inside the range and both of its ends come back unchanged, 9 / 8 = 1.125 is cut to 1 and
// -0.2 is raised to 0. NaN needs its own care: ordered comparisons with it are false, so a clamp
// built only on "less than" can hand it back unchanged.
INSTANTIATE_TEST_SUITE_P(Table, FillAmount,
                         ::testing::Values(FillCase{0.7f, 0.7f}, FillCase{0.0f, 0.0f}, FillCase{1.0f, 1.0f},
                                           FillCase{-0.2f, 0.0f}, FillCase{9.0f / 8.0f, 1.0f},
                                           FillCase{std::numeric_limits<float>::infinity(), 1.0f},
                                           // an empty balance (0 / 0) shows an empty bar
                                           FillCase{std::numeric_limits<float>::quiet_NaN(), 0.0f}));

// ---- Layout -------------------------------------------------------------------------------------

OUTPOST_PRINT_CASES_BY_NAME()

struct LayoutCase {
    const char* name;
    // The factor from interface units to pixels. The rectangle is given in units and the
    // expectation in pixels, so a width of 100 at scale 2 is expected as 200.
    float canvasScale;
    Rect rect;
    Vector4 expected;  // x, y of the bottom-left corner, width, height, in pixels
};

// UiOnScreen already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class Layout : public UiOnScreen, public ::testing::WithParamInterface<LayoutCase> {};

// On a 1000 x 500 overlay canvas.
TEST_P(Layout, PlacesAnchoredRectanglesInTheParentRect) {
    const LayoutCase c = GetParam();
    World world;
    Canvas* canvas = MakeOverlay(world, c.canvasScale);
    RectTransform* rt = AddRect(world, "Element", &canvas->transform(), c.rect);
    // An overlay canvas covers the size passed here, which is why the element's parent rectangle
    // is expected to be 1000 x 500 pixels even when the canvas scale is 2.
    UiRegistry::Layout(1000, 500);
    ExpectRect(rt->screenRect(), c.expected);
    ExpectRect(rt->parentRect(), {0, 0, 1000, 500});
    // The size in interface units holds with or without a layout.
    EXPECT_NEAR(rt->width(), c.expected.z / c.canvasScale, 1e-3f) << c.name;
    // Dividing the expected pixels by the scale gives units again: 40 / 2 = 20 in the last case.
    // For a stretched rectangle the parent counts too, so "stretched both ways" must report 480
    // and not its sizeDelta of -20.
    EXPECT_NEAR(rt->height(), c.expected.w / c.canvasScale, 1e-3f) << c.name;
}

// The pivot lands on the anchor point plus the scaled offset, and the corner lies pivot times size
// to the left of and below it. For "bottom-right, pivot centre" that is 1000 - 60 - 20 = 920 and 0
// + 30 - 10 = 20. Where the anchors differ, sizeDelta is added to the span between them: 1000 -
// 100 = 900 wide. At scale 2 the offset (10, -20) becomes (20, -40), so the top edge is at 460 and
// the bottom at 420.
INSTANTIATE_TEST_SUITE_P(
    Table, Layout,
    ::testing::Values(
        LayoutCase{"centred", 1, {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}}, {450, 225, 100, 50}},
        LayoutCase{"top-left corner", 1, {{0, 1}, {0, 1}, {0, 1}, {10, -20}, {200, 40}}, {10, 440, 200, 40}},
        LayoutCase{
            "bottom-right, pivot centre", 1, {{1, 0}, {1, 0}, {.5f, .5f}, {-60, 30}, {40, 20}}, {920, 20, 40, 20}},
        LayoutCase{
            "stretched across the bottom", 1, {{0, 0}, {1, 0}, {.5f, 0}, {0, 10}, {-100, 30}}, {50, 10, 900, 30}},
        LayoutCase{"stretched both ways", 1, {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -20}}, {10, 10, 980, 480}},
        LayoutCase{"scaled canvas", 2, {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}}, {400, 200, 200, 100}},
        LayoutCase{"scaled canvas, offset", 2, {{0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 20}}, {20, 420, 200, 40}}));

TEST_F(UiOnScreen, NestedRectanglesArePlacedInTheirParents) {
    World world;
    Canvas* canvas = MakeOverlay(world);
    // The top edge hangs 10 below the top of the screen, at 490, and the height of 40 puts the
    // bottom at 450. Centred on 500, the bar runs from x 300 to 700.
    RectTransform* bar =
        AddRect(world, "Bar", &canvas->transform(), {{.5f, 1}, {.5f, 1}, {.5f, 1}, {0, -10}, {400, 40}});
    // A plain node between the bar and its marker passes the bar's rectangle through.
    GameObject* group = world.CreateGameObject("Group", &bar->transform());
    RectTransform* fill = AddRect(world, "Fill", &bar->transform(), {{0, 0}, {1, 1}, {0, .5f}, {0, 0}, {0, 0}});
    // The anchor is the middle of the bar's left edge, (300, 470). Moving 100 to the right puts
    // the centre on (400, 470), and taking off half of 30 both ways gives the corner (385, 455).
    RectTransform* shield =
        AddRect(world, "Shield", &group->transform(), {{0, .5f}, {0, .5f}, {.5f, .5f}, {100, 0}, {30, 30}});
    UiRegistry::Layout(1000, 500);
    ExpectRect(bar->screenRect(), {300, 450, 400, 40});
    ExpectRect(fill->screenRect(), {300, 450, 400, 40});
    ExpectRect(shield->parentRect(), {300, 450, 400, 40});
    ExpectRect(shield->screenRect(), {385, 455, 30, 30});
    // The fill's own sizeDelta is zero, so this width comes wholly from the bar it is stretched
    // over.
    EXPECT_FLOAT_EQ(fill->width(), 400.0f);
}

// A label with a place for wide screens takes it once its parent is that wide in interface units
// (the width itself counts), and its upright place below that; its size never changes.
TEST(WidePlacement, TakesItsOtherPlaceFromTheWidthItNamesInInterfaceUnits) {
    struct Case {
        int screenW, screenH;
        float canvasScale;
        Vector4 expected;
    };
    // The wide place needs 1000 units: 1000 px at scale 1, 2000 px at scale 2.
    const Case cases[] = {
        {999, 500, 1.0f, {449.5f, 450, 100, 40}},  // a pixel short: upright place, top centre
        {1000, 500, 1.0f, {890, 470, 100, 40}},    // exactly wide enough: the top-right corner
        {1600, 800, 2.0f, {700, 700, 200, 80}},    // 800 units at scale 2: still upright
        {2000, 800, 2.0f, {1780, 740, 200, 80}},   // 1000 units at scale 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screenW) + " px at scale " + std::to_string(c.canvasScale));
        World world;
        Canvas* canvas = MakeOverlay(world, c.canvasScale);
        // The upright place has its pivot at the top centre, 10 units below the top edge. On 999
        // pixels that gives x = 499.5 - 50 = 449.5 and y = 500 - 10 - 40 = 450.
        RectTransform* label =
            AddRect(world, "Label", &canvas->transform(), {{.5f, 1}, {.5f, 1}, {.5f, 1}, {0, -10}, {100, 40}});
        // The limit is compared with the parent's width in units, so 1600 pixels at scale 2 count
        // as 800 and fall short although they are more than 1000 pixels.
        label->wide.minWidth = 1000.0f;
        label->wide.anchor = {1, 1};
        // On 2000 x 800 at scale 2 the pivot lands on (2000 - 20, 800 - 20) = (1980, 780). The
        // label is 200 x 80 pixels there, and a pivot at the middle of its right edge gives the
        // corner (1780, 740).
        label->wide.pivot = {1, .5f};
        label->wide.anchoredPosition = {-10, -10};
        UiRegistry::Layout(c.screenW, c.screenH);
        ExpectRect(label->screenRect(), c.expected);
    }
}

TEST_F(UiOnScreen, ReferenceResolutionScalesOverlayCanvasesWithTheScreen) {
    World world;
    Canvas* canvas = MakeOverlay(world);
    canvas->referenceResolution = {500, 250};
    RectTransform* rt =
        AddRect(world, "Element", &canvas->transform(), {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}});
    // Both ratios are 2 here, 1000 / 500 and 500 / 250, so the result does not depend on how width
    // and height are weighted.
    EXPECT_FLOAT_EQ(canvas->ScaleFor(1000, 500), 2.0f);
    // On a square screen the ratios differ, 1000 / 500 = 2 for the width and 1000 / 250 = 4 for
    // the height, so the two ends of the weight can be told apart.
    canvas->matchWidthOrHeight = 0.0f;
    EXPECT_FLOAT_EQ(canvas->ScaleFor(1000, 1000), 2.0f);  // follows the width
    canvas->matchWidthOrHeight = 1.0f;
    EXPECT_FLOAT_EQ(canvas->ScaleFor(1000, 1000), 4.0f);  // follows the height
    canvas->matchWidthOrHeight = 0.5f;
    UiRegistry::Layout(1000, 500);
    // Layout stores the scale it worked out in the canvas, replacing the 1 that MakeOverlay set.
    EXPECT_FLOAT_EQ(canvas->scale, 2.0f);
    ExpectRect(rt->screenRect(), {400, 200, 200, 100});
    EXPECT_FLOAT_EQ(rt->width(), 100.0f);
}

struct ScreenPositionCase {
    const char* name;
    float canvasScale;
    Rect rect;
    Vector2 pixel;
};

class ScreenPosition : public UiOnScreen, public ::testing::WithParamInterface<ScreenPositionCase> {};

// The edge arrows are placed in screen pixels: after layout the pivot sits on that pixel,
// whatever the anchors, pivot and canvas scale.
TEST_P(ScreenPosition, PutsThePivotOnTheScreenPixel) {
    const ScreenPositionCase c = GetParam();
    World world;
    Canvas* canvas = MakeOverlay(world, c.canvasScale);
    // The panel is smaller than the screen and set off from its corner, so a place inside the
    // panel differs from a screen pixel. Placing the arrow without allowing for its parent would
    // miss.
    RectTransform* panel =
        AddRect(world, "Panel", &canvas->transform(), {{0, 0}, {0, 0}, {0, 0}, {100, 50}, {300, 200}});
    RectTransform* arrow = AddRect(world, "Arrow", &panel->transform(), c.rect);
    arrow->SetScreenPosition(c.pixel);
    UiRegistry::Layout(1000, 500);
    Vector4 r = arrow->screenRect();
    // The pivot's pixel is the corner plus pivot times size. In the "stretched" case the arrow
    // measures 300 - 10 by 200 - 10, so the corner has to be (500 - 58, 250 - 152) = (442, 98).
    EXPECT_NEAR(r.x + c.rect.pivot.x * r.z, c.pixel.x, 1e-3f) << c.name;
    EXPECT_NEAR(r.y + c.rect.pivot.y * r.w, c.pixel.y, 1e-3f) << c.name;
}

// Pixels such as (1855, 702) lie outside the 1000 x 500 screen: the position is expected to be
// taken as given, without clamping.
INSTANTIATE_TEST_SUITE_P(
    Table, ScreenPosition,
    ::testing::Values(
        ScreenPositionCase{"centre pivot", 1, {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {60, 60}}, {1855, 702}},
        ScreenPositionCase{"corner anchors", 1, {{1, 1}, {1, 1}, {0, 1}, {7, 7}, {60, 60}}, {21.43f, 65}},
        ScreenPositionCase{"stretched", 1, {{0, 0}, {1, 1}, {.2f, .8f}, {0, 0}, {-10, -10}}, {500, 250}},
        ScreenPositionCase{"scaled canvas", 2, {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {60, 60}}, {960, 1015}}));

// ---- World canvases -----------------------------------------------------------------------------

TEST_F(UiOnScreen, WorldCanvasHangsOnTheProjectionOfItsObjectAtConstantPixelSize) {
    World world;
    GameObject* camObj = world.CreateGameObject("Main Camera");
    camObj->AddComponent<Camera>()->fieldOfView = 60.0f;
    GameObject* building = world.CreateGameObject("Barracks");
    GameObject* barObj = world.CreateGameObject("ProgressBar", &building->transform());
    auto* barRect = barObj->AddComponent<RectTransform>();
    barRect->sizeDelta = {100, 20};
    auto* canvas = barObj->AddComponent<Canvas>();
    canvas->mode = Canvas::Mode::WorldSpace;
    RectTransform* front = AddRect(world, "Front", &barObj->transform(), {{0, 0}, {1, 1}, {0, .5f}, {0, 0}, {0, 0}});

    // With a vertical field of view of 60 degrees, half the view's height at depth d is d * t.
    // Half its width is twice that, because the screen is twice as wide as it is high.
    const float t = std::tan(glm::radians(30.0f));
    for (float depth : {10.0f, 40.0f}) {  // farther away, same size on screen
        building->transform().setPosition({0, 0, depth});
        UiRegistry::Layout(1000, 500);
        EXPECT_TRUE(canvas->visible());
        ExpectRect(barRect->screenRect(), {450, 240, 100, 20});
        ExpectRect(front->screenRect(), {450, 240, 100, 20});
    }
    building->transform().setPosition({10 * t * 2, 10 * t, 10});  // the top-right corner
    UiRegistry::Layout(1000, 500);
    // The point projects to pixel (1000, 500). A 100 x 20 bar centred there starts at (950, 490)
    // and may hang half off the screen, since keepOnScreen is not switched on in this test.
    ExpectRect(barRect->screenRect(), {950, 490, 100, 20});

    building->transform().setPosition({0, 0, -5});  // behind the camera
    UiRegistry::Layout(1000, 500);
    EXPECT_FALSE(canvas->visible());
}

// A sign that keeps on screen: moved in just far enough while its point is on screen, left where it
// hangs once its point has gone off.
TEST_F(UiOnScreen, AWorldCanvasKeptOnScreenIsShiftedInsideWhileItsPointShows) {
    World world;
    world.CreateGameObject("Main Camera")->AddComponent<Camera>()->fieldOfView = 60.0f;
    GameObject* sign = world.CreateGameObject("Sign");
    auto* rect = sign->AddComponent<RectTransform>();
    rect->sizeDelta = {200, 40};
    auto* canvas = sign->AddComponent<Canvas>();
    canvas->mode = Canvas::Mode::WorldSpace;
    const float t = std::tan(glm::radians(30.0f));
    struct Case {
        const char* what;
        bool keep;
        Vector3 at;
        Vector4 rect;
    };
    // At depth 10 one unit is 500 / (10 * t * 2) = 43.3 pixels. The left-edge point lies 0.2 units
    // inside, or 8.66 pixels, so a sign 200 wide starts at 8.66 - 100 = -91.34 when free and at 0
    // when kept. One unit outside the edge gives -43.3 - 100 = -143.3, and no shift although the
    // flag is set.
    const Case cases[] = {
        {"mid screen", true, {0, 0, 10}, {400, 230, 200, 40}},
        {"at the left edge, kept", true, {-10 * t * 2 + 0.2f, 0, 10}, {0, 230, 200, 40}},
        {"at the left edge, free", false, {-10 * t * 2 + 0.2f, 0, 10}, {-91.34f, 230, 200, 40}},
        {"in the top-right corner, kept", true, {10 * t * 2, 10 * t, 10}, {800, 460, 200, 40}},
        {"its point off screen", true, {-10 * t * 2 - 1.0f, 0, 10}, {-143.3f, 230, 200, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One sign serves all the cases, so the flag is written each time; otherwise the "free"
        // case would inherit true from the one before it.
        canvas->keepOnScreen = c.keep;
        sign->transform().setPosition(c.at);
        UiRegistry::Layout(1000, 500);
        ExpectRect(rect->screenRect(), c.rect, 1.0f);
    }
}

// ---- Registries ---------------------------------------------------------------------------------

TEST(UiRegistry, EachWorldListsOnlyItsOwnParts) {
    {
        // This world dies at the end of the inner scope, before the second is made. The registries
        // are static, so an entry that stayed behind would point to a destroyed component.
        World first;
        Canvas* c = MakeOverlay(first);
        c->gameObject().AddComponent<Image>();
        c->gameObject().AddComponent<Text>()->text = "0 / 10";
        ASSERT_EQ(UiRegistry::canvases().size(), 1u);
        EXPECT_EQ(UiRegistry::images().size(), 1u);
        EXPECT_EQ(UiRegistry::texts().size(), 1u);
    }
    World second;
    EXPECT_TRUE(UiRegistry::canvases().empty());
    EXPECT_TRUE(UiRegistry::images().empty());
    Canvas* c = MakeOverlay(second);
    GameObject* img = second.CreateGameObject("Img", &c->transform());
    img->AddComponent<Image>();
    EXPECT_EQ(UiRegistry::canvases().size(), 1u);
    second.Destroy(img);
    // Destroy takes effect at the end of a frame, so one has to pass before the image leaves the
    // list.
    second.StepFrames(1);
    EXPECT_TRUE(UiRegistry::images().empty());
    UiRegistry::Layout(0, 0);  // a degenerate screen lays out without trouble
}
