// Edge arrows: border placement, on-screen hiding, registration slots.
#include <gtest/gtest.h>

#include <vector>

#include "hud/help_icon.h"
#include "hud/help_indicators.h"
#include "platform/camera/camera.h"
#include "platform/storage.h"
#include "platform/world.h"

using namespace engine;
using outpost::HelpIcon;
using outpost::HelpIndicators;

namespace {
// Checks the edge arrows in a World with a camera at z = -10 and a 1920 by 1080 screen. Some tests
// hand MovingArrow a projected point and compare the arrow's position; others register icons
// through Add or AddHospital, step frames and look at whether the arrows are active. StartWork
// comes first on both paths, before angle2 or an arrow slot is read; the OnScreen test does
// without it.
struct HelpTest : ::testing::Test {
    World world;
    HelpIndicators* indicators = nullptr;
    Camera* camera = nullptr;
    HelpTest() {
        Screen::SetSize(1920, 1080);
        auto* cam = world.CreateGameObject("Camera");
        camera = cam->AddComponent<Camera>();
        camera->MakeMain();
        cam->transform().setPosition({0, 0, -10});
        auto* ui = world.CreateGameObject("Indicators");
        indicators = ui->AddComponent<HelpIndicators>();
    }
    // The screen size is static and outlives the fixture, so it is set to 720 by 1280 again for
    // whichever test runs next.
    ~HelpTest() override { Screen::SetSize(720, 1280); }
    HelpIcon* Icon(Vector3 at) {
        auto* go = world.CreateGameObject("Thing");
        go->transform().setPosition(at);
        return go->AddComponent<HelpIcon>();
    }
};
}  // namespace

TEST_F(HelpTest, ArrowPlacementMatchesTheWorkedExampleOnA1920By1080Screen) {
    indicators->StartWork();
    // The angle of the screen's corner seen from its centre: atan(540 / 960) is about 29.358
    // degrees.
    EXPECT_NEAR(indicators->angle2, 29.358f, 1e-3f);
    struct Case {
        Vector3 projected;
        Vector2 arrow;
    };
    // The arrow sits 65 pixels inside its border. Case one is offset (1540, 260) from the centre,
    // so x = 1920 - 65 and y = 540 + 960 * 260 / 1540 = 702.08. In case three the negative z turns
    // the point into (-500, -300), an offset of (-1460, -840), so x = 960 - 540 * 1460 / 840 =
    // 21.43.
    const Case cases[] = {
        {{2500, 800, 5}, {1855.0f, 702.08f}},  // right border
        {{960, 3000, 5}, {960.0f, 1015.0f}},   // top border
        {{500, 300, -5}, {21.43f, 65.0f}},     // behind the camera: mirrored, bottom border
    };
    for (const Case& c : cases) {
        HelpIcon* icon = Icon({0, 0, 0});
        auto* arrow = world.CreateGameObject("Arrow");
        icon->Init(arrow);
        icon->MovingArrow(indicators->center, c.projected, indicators->angle2);
        EXPECT_NEAR(arrow->transform().position().x, c.arrow.x, 0.02f);
        EXPECT_NEAR(arrow->transform().position().y, c.arrow.y, 0.02f);
    }
}

TEST_F(HelpTest, DirectionsExactlyOnTheCornerAnglesBelongToTheNextBorder) {
    indicators->StartWork();
    HelpIcon* icon = Icon({0, 0, 0});
    auto* arrow = world.CreateGameObject("Arrow");
    icon->Init(arrow);
    // Straight up-right along the diagonal: angle2 exactly → the top border (y = H − offset).
    icon->MovingArrow(indicators->center, {1920 + 960, 1080 + 540, 1}, indicators->angle2);
    // The right border would give y = 540 + 960 * 1080 / 1920 = 1080 here, so 1015 tells the two
    // borders apart.
    EXPECT_NEAR(arrow->transform().position().y, 1080.0f - 65.0f, 0.5f);
}

TEST_F(HelpTest, BorderPointsCountAsOnScreen) {
    for (Vector2 p : {Vector2{0, 0}, Vector2{1920, 1080}, Vector2{0, 1080}, Vector2{1920, 0}})
        EXPECT_TRUE(indicators->OnScreen(p));
    EXPECT_FALSE(indicators->OnScreen({-0.5f, 10}));
    EXPECT_FALSE(indicators->OnScreen({10, 1080.5f}));
}

TEST_F(HelpTest, AnArrowHidesWhileItsThingIsOnScreenAndShowsWhenItLeaves) {
    world.StepFrames(1);
    indicators->StartWork();
    HelpIcon* icon = Icon({0, 0, 0});  // straight ahead of the camera
    indicators->Add(icon);
    world.StepFrames(1);
    ASSERT_TRUE(icon->arrowObject);
    EXPECT_FALSE(icon->arrowObject->activeSelf());
    icon->transform().setPosition({500, 0, 0});  // far to the right
    world.StepFrames(1);
    EXPECT_TRUE(icon->arrowObject->activeSelf());
    icon->transform().setPosition({0, 0, 0});
    world.StepFrames(1);
    EXPECT_FALSE(icon->arrowObject->activeSelf());
}

TEST_F(HelpTest, SlotsAndStopWork) {
    world.StepFrames(1);
    indicators->StartWork();
    HelpIcon* a = Icon({500, 0, 0});
    HelpIcon* b = Icon({-500, 0, 0});
    HelpIcon* hospital = Icon({0, 500, 0});
    indicators->Add(a);
    indicators->Add(b);
    indicators->AddHospital(hospital);
    EXPECT_EQ(indicators->number, 2);
    EXPECT_EQ(a->arrowObject, indicators->helpIcons[0]);
    EXPECT_EQ(b->arrowObject, indicators->helpIcons[1]);
    // The hospital has its own fixed slot and leaves number at 2.
    EXPECT_EQ(hospital->arrowObject, indicators->helpIcons[28]);
    world.StepFrames(1);
    EXPECT_TRUE(hospital->arrowObject->activeSelf());
    indicators->StopWork();
    EXPECT_TRUE(indicators->helpIcon.empty());
    for (auto* icon : {a, b, hospital}) EXPECT_FALSE(icon->arrowObject->activeSelf());
    // The hospital is still off screen, so a registered icon would get its arrow back in these
    // frames.
    world.StepFrames(2);
    EXPECT_FALSE(hospital->arrowObject->activeSelf()) << "stays off until added again";
}

// Wounded lying close together far off screen would put their arrows on one spot: they slide apart
// along the border, in the order of their targets, and stay on the screen; a lone arrow elsewhere
// keeps the place its direction gives it.
TEST_F(HelpTest, ArrowsCrowdedOnOneBorderSpreadApartAndALoneOneStays) {
    world.StepFrames(1);
    indicators->StartWork();
    std::vector<HelpIcon*> crowd;
    for (int i = 0; i < 8; ++i) {
        crowd.push_back(Icon({500.0f, 0.4f * static_cast<float>(i), 0.0f}));  // far right, nearly one direction
        indicators->Add(crowd.back());
    }
    HelpIcon* lone = Icon({0.0f, 500.0f, 0.0f});  // far above
    indicators->Add(lone);
    world.StepFrames(1);
    for (std::size_t i = 0; i < crowd.size(); ++i) {
        ASSERT_TRUE(crowd[i]->arrowObject && crowd[i]->arrowObject->activeSelf());
        const Vector2 p = crowd[i]->arrowPlace();
        EXPECT_EQ(crowd[i]->arrowEdge(), 0);
        EXPECT_GE(p.y, 0.0f);
        EXPECT_LE(p.y, 1080.0f);
        if (i > 0) {
            EXPECT_GE(p.y - crowd[i - 1]->arrowPlace().y, 80.0f - 1e-3f) << i;
        }
    }
    // Straight up, on the top border over the centre, as the border placement alone puts it.
    EXPECT_EQ(lone->arrowEdge(), 1);
    EXPECT_NEAR(lone->arrowPlace().x, 960.0f, 1.0f);
}
