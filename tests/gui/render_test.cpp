// The renderer on a real GL context: a small field with boxes, a top bar and a joystick ring,
// drawn off screen at a phone's 720 x 1280 and checked pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "gui_test_support.h"
#include "platform/animation/particle_system.h"
#include "platform/log.h"
#include "platform/render_model/material.h"
#include "platform/render_model/texture_recipe.h"
#include "platform/storage.h"
#include "render/png_writer.h"
#include "render/render_app.h"

using namespace engine;
using gui_test::AddRect;
using gui_test::AddShape;
using gui_test::Picture;

namespace {

constexpr int kW = 720, kH = 1280;

float Luma(Vector4 c) { return 0.3f * c.x + 0.59f * c.y + 0.11f * c.z; }

// Mean colour of a small square around a pixel, so one stray texel cannot decide a check.
Vector4 Around(const Picture& p, Vector3 screen, int r = 3) {
    Vector4 sum(0.0f);
    int n = 0;
    for (int y = static_cast<int>(screen.y) - r; y <= static_cast<int>(screen.y) + r; ++y)
        for (int x = static_cast<int>(screen.x) - r; x <= static_cast<int>(screen.x) + r; ++x) {
            if (x < 0 || y < 0 || x >= p.width || y >= p.height) continue;
            sum += p.At(x, y);
            ++n;
        }
    return n ? sum / static_cast<float>(n) : sum;
}

// The allied flag's registered paint, lent to a test that repaints it and registered back however
// the test ends, so the tests after it see the game's textures.
struct BorrowedFlagPaint {
    TextureRecipe original;
    bool found = false;
    BorrowedFlagPaint() {
        for (const TextureRecipe& r : RegisteredTextures()) {
            if (r.name != "flag_allied") continue;
            original = r;
            found = true;
            break;
        }
    }
    ~BorrowedFlagPaint() {
        if (found) RegisterTexture(original);
    }
};

// The field the tests share: ground, a red box in the middle, a blue one to the right, a tall
// yellow post that throws a long shadow, a camera like the game's, and a HUD. A phone held
// upright sees a narrow strip of the field (50 degrees tall, about 29 wide), so everything the
// tests look at stands within a few units of the middle.
class RenderedField : public ::testing::Test {
  protected:
    void SetUp() override {
        GUI_REQUIRE_GPU();
        Screen::SetSize(kW, kH);
        camera = gui_test::AddCamera(world, {0, 14, -9}, {0, 0, 0});
        ground = AddShape(world, "Ground", PrimitiveMesh::Plane, {0, 0, 0}, {40, 1, 80}, {0.45f, 0.66f, 0.32f, 1});
        red = AddShape(world, "RedBox", PrimitiveMesh::Box, {0, 1, 0}, {2, 2, 2}, {0.85f, 0.12f, 0.1f, 1});
        blue = AddShape(world, "BlueBox", PrimitiveMesh::Box, {3, 1, 0}, {2, 2, 2}, {0.12f, 0.25f, 0.9f, 1});
        post = AddShape(world, "Post", PrimitiveMesh::Cylinder, {-4, 2, 2}, {1, 4, 1}, {0.95f, 0.85f, 0.2f, 1});

        GameObject* canvasObj = world.CreateGameObject("Canvas");
        canvasObj->AddComponent<RectTransform>();
        canvasObj->AddComponent<Canvas>();
        Transform* root = &canvasObj->transform();
        // The balance bar across the top, 40 px in from each side, with a label on it.
        topBar = AddRect(world, "TopBar", root, {0, 1}, {1, 1}, {0.5f, 1}, {0, -20}, {-80, 48});
        auto* barImage = topBar->gameObject().AddComponent<Image>();
        barImage->sprite = "rounded";
        barImage->color = {0.85f, 0.15f, 0.75f, 1};
        RectTransform* label =
            AddRect(world, "Level", &topBar->gameObject().transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        auto* text = label->gameObject().AddComponent<Text>();
        text->text = "LEVEL 3";
        text->fontSize = 34;
        // The joystick's ring near the bottom.
        RectTransform* ring =
            AddRect(world, "JoystickRing", root, {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 200}, {180, 180});
        auto* ringImage = ring->gameObject().AddComponent<Image>();
        ringImage->sprite = "ring";
        ringImage->color = {1, 1, 1, 1};
    }

    Vector3 Project(Vector3 p) const { return camera->WorldToScreenPoint(p, kW, kH); }

    World world;
    Camera* camera = nullptr;
    MeshRenderer *ground = nullptr, *red = nullptr, *blue = nullptr, *post = nullptr;
    RectTransform* topBar = nullptr;
};

TEST_F(RenderedField, PictureHasSceneHudAndManyColours) {
    const Picture p = gui_test::Render(kW, kH, "field");
    ASSERT_EQ(p.rgba.size(), static_cast<std::size_t>(kW) * kH * 4);

    std::set<int> colours;
    for (std::size_t i = 0; i < p.rgba.size(); i += 4 * 97)
        colours.insert((p.rgba[i] >> 3) << 10 | (p.rgba[i + 1] >> 3) << 5 | (p.rgba[i + 2] >> 3));
    EXPECT_GE(colours.size(), 40u) << "a lit, shaded scene has many shades";

    // The top bar sits where its anchors put it, in its own colour (the label is in the middle,
    // so look at its left part).
    const Vector4 bar = Around(p, {120, kH - 20 - 24, 0});
    EXPECT_NEAR(bar.x, 0.85f, 0.03f);
    EXPECT_NEAR(bar.y, 0.15f, 0.03f);
    EXPECT_NEAR(bar.z, 0.75f, 0.03f);
    // Above the bar is the scene, not the bar.
    EXPECT_GT(std::abs(Around(p, {120, kH - 8, 0}, 2).y - 0.15f), 0.1f);

    // The label's white letters in the middle of the bar.
    int white = 0;
    for (int y = kH - 68; y < kH - 20; ++y)
        for (int x = 250; x < 470; ++x)
            if (Luma(p.At(x, y)) > 0.92f) ++white;
    EXPECT_GT(white, 150) << "the label is drawn in white on the bar";

    // The joystick ring: white on its rim, the field in its middle.
    EXPECT_GT(Luma(Around(p, {360 + 83, 200, 0}, 1)), 0.9f);
    EXPECT_LT(Luma(Around(p, {360, 200, 0}, 2)), 0.85f);
}

TEST_F(RenderedField, ModelsLandWhereTheCameraProjectsThem) {
    const Picture p = gui_test::Render(kW, kH, "field_models");
    // The red box is drawn at the middle of the view, the blue one to its right: the picture
    // agrees with the camera's own projection, not mirrored.
    const Vector3 redAt = Project({0, 2, 0});
    const Vector3 blueAt = Project({3, 2, 0});
    EXPECT_NEAR(redAt.x, kW / 2.0f, 1.0f);
    EXPECT_GT(blueAt.x, kW / 2.0f + 100);
    const Vector4 r = Around(p, redAt), b = Around(p, blueAt);
    EXPECT_GT(r.x, 0.35f);
    EXPECT_GT(r.x, 1.8f * r.y);
    EXPECT_GT(r.x, 1.8f * r.z);
    EXPECT_GT(b.z, 0.35f);
    EXPECT_GT(b.z, 1.5f * b.x);
    EXPECT_GT(b.z, 1.3f * b.y);
    // The ground far from everything is green.
    const Vector4 g = Around(p, Project({-2, 0, -2.5f}));
    EXPECT_GT(g.y, g.x);
    EXPECT_GT(g.y, g.z);
}

TEST_F(RenderedField, TallPostThrowsAShadowOnTheGround) {
    const Picture p = gui_test::Render(kW, kH, "field_shadow");
    // The sun stands behind the camera, to the left: shadows fall away and to the right. Halfway
    // up the post's shadow, the ground is darker than open ground at the same distance.
    const Vector3 shadowed = Project({-4 + 0.42f * 2.5f, 0, 2 + 0.48f * 2.5f});
    const Vector3 open = Project({-1.2f, 0, 3.2f});
    EXPECT_LT(Luma(Around(p, shadowed, 2)), 0.8f * Luma(Around(p, open, 2)));
}

TEST_F(RenderedField, DrawCallsDoNotGrowWithTheNumberOfModels) {
    gui_test::Render(kW, kH, "calls_few");
    const int few = gui_test::Gpu::Get().renderer.stats().drawCalls;
    // A crowd of every shape: each shape is still one call per pass.
    for (int i = 0; i < 400; ++i) {
        const float x = 0.3f * static_cast<float>(i % 20) - 3.0f, z = 0.3f * static_cast<float>(i / 20) - 4.0f;
        const PrimitiveMesh shape = static_cast<PrimitiveMesh>(i % 7);
        AddShape(world, "Crowd", shape, {x, 0.4f, z}, {0.2f, 0.8f, 0.2f}, {0.6f, 0.5f, 0.4f, 1});
    }
    gui_test::Render(kW, kH, "calls_crowd");
    const outpost::render::FrameStats& stats = gui_test::Gpu::Get().renderer.stats();
    EXPECT_GE(stats.instances, 300);
    // Every shape now has instances in both passes: at most 7 more calls each, never one per model.
    EXPECT_LE(stats.drawCalls, few + 14);
    EXPECT_LT(stats.drawCalls, 30);
}

TEST_F(RenderedField, HiddenAndDisabledModelsAreNotDrawn) {
    red->gameObject().SetActive(false);
    blue->enabled = false;
    const Picture p = gui_test::Render(kW, kH, "field_hidden");
    const Vector4 where = Around(p, Project({0, 0, 0}));
    EXPECT_GT(where.y, where.x) << "the ground shows where the inactive red box stood";
    const Vector4 right = Around(p, Project({3, 0, 0}));
    EXPECT_GT(right.y, right.z) << "the ground shows where the disabled blue box stood";
}

TEST_F(RenderedField, MaterialTintMultipliesTheAlbedo) {
    // A white box with a shared red material reads red, as a hit flash tints a whole body.
    red->albedo = {1, 1, 1, 1};
    auto mat = std::make_shared<Material>();
    mat->SetColor("_Color", {0.9f, 0.1f, 0.1f, 1});
    red->material = mat;
    blue->material = mat;
    const Picture p = gui_test::Render(kW, kH, "field_tint");
    const Vector4 r = Around(p, Project({0, 2, 0}));
    EXPECT_GT(r.x, 2.0f * r.y);
    // Blue albedo times a red tint is dark: the tint multiplies, it does not replace.
    const Vector4 b = Around(p, Project({3, 2, 0}));
    EXPECT_LT(Luma(b), 0.25f);
}

TEST_F(RenderedField, NamedTexturesAreDrawnAndUnknownNamesAreReportedOnce) {
    auto flag = std::make_shared<Material>();
    flag->SetTexture("_MainTex", std::make_shared<const Texture>(Texture{"flag_allied"}));
    red->material = flag;
    red->albedo = {1, 1, 1, 1};
    auto odd = std::make_shared<Material>();
    odd->SetTexture("_MainTex", std::make_shared<const Texture>(Texture{"no_such_texture"}));
    blue->material = odd;
    LogCapture log;
    const Picture p = gui_test::Render(kW, kH, "field_texture");
    gui_test::Render(kW, kH, "field_texture_again");
    EXPECT_EQ(log.CountOf("Renderer: no texture named 'no_such_texture'; drawn in its colour"), 1u);
    // The allied flag is blue cloth with a white star: the white box turns blue where it is drawn
    // (over a patch wide enough that the star cannot fill it).
    const Vector4 r = Around(p, Project({0, 2, 0}), 40);
    EXPECT_GT(r.z, r.x);
    // The unknown texture leaves the box in its own blue.
    const Vector4 b = Around(p, Project({3, 2, 0}));
    EXPECT_GT(b.z, 1.5f * b.x);
}

// The game registers its textures as it builds a scene, after the renderer has started, and may
// paint a name anew: the box shows whichever paint is registered when the frame is drawn.
TEST_F(RenderedField, TexturesRegisteredAfterTheRendererStartsAreDrawn) {
    const BorrowedFlagPaint restore;
    ASSERT_TRUE(restore.found);
    auto flag = std::make_shared<Material>();
    flag->SetTexture("_MainTex", std::make_shared<const Texture>(Texture{"flag_allied"}));
    red->material = flag;
    red->albedo = {1, 1, 1, 1};
    const struct {
        Color paint;
        const char* picture;
    } cases[] = {{{0.1f, 0.9f, 0.1f, 1}, "late_texture_green"}, {{0.9f, 0.1f, 0.9f, 1}, "late_texture_repainted"}};
    for (const auto& c : cases) {
        TextureRecipe repainted = restore.original;
        repainted.paint = [paint = c.paint](float, float) { return paint; };
        RegisterTexture(repainted);
        const Vector4 box = Around(gui_test::Render(kW, kH, c.picture), Project({0, 2, 0}), 6);
        SCOPED_TRACE(c.picture);
        // Lit and shaded, the box keeps the paint's balance of green to red, not the flag's blue.
        if (c.paint.g > c.paint.r) EXPECT_GT(box.y, 1.5f * box.x);
        else EXPECT_GT(box.x, 1.5f * box.y);
    }
}

// The sky is left out only of the rows the ground hides: looking along the field toward the
// horizon, the top of the picture still shows the sky's zenith colour, and the ground the bottom.
TEST_F(RenderedField, TheSkyStillShowsAboveTheFieldsEnd) {
    camera->transform().setPosition({0, 2, -30});
    camera->transform().setRotation(LookRotation(Vector3(0, 2, 10) - Vector3(0, 2, -30)));
    const Picture p = gui_test::Render(kW, kH, "sky_above_field");
    const Vector4 top = Around(p, {kW / 2.0f, kH - 3.0f, 0}, 2);
    EXPECT_NEAR(top.x, camera->background.r, 0.03f);
    EXPECT_NEAR(top.y, camera->background.g, 0.03f);
    EXPECT_NEAR(top.z, camera->background.b, 0.03f);
    const Vector4 bottom = Around(p, {kW / 2.0f, 40.0f, 0}, 2);
    EXPECT_GT(bottom.y, bottom.z) << "the green field fills the bottom";
}

// The land lies a little under the field and reaches past it: it is left out only of the rows the
// field hides edge to edge, and still shows beyond the field's far end.
TEST_F(RenderedField, TheLandUnderTheFieldShowsBeyondItsEnd) {
    ground->enabled = false;
    auto grass = std::make_shared<Material>();
    grass->SetTexture("_MainTex", std::make_shared<const Texture>(Texture{"ground"}));
    MeshRenderer* field = AddShape(world, "Field", PrimitiveMesh::Plane, {0, 0, 0}, {40, 1, 80}, {0.2f, 0.9f, 0.2f, 1});
    field->material = grass;
    field->castShadows = false;
    MeshRenderer* land =
        AddShape(world, "Land", PrimitiveMesh::Plane, {0, -0.03f, 0}, {320, 1, 640}, {0.9f, 0.3f, 0.2f, 1});
    land->material = grass;
    land->castShadows = false;
    camera->transform().setPosition({0, 2, -30});
    camera->transform().setRotation(LookRotation(Vector3(0, 2, 10) - Vector3(0, 2, -30)));
    const Picture p = gui_test::Render(kW, kH, "land_beyond_field");
    // The field's far end, 70 units ahead, is seen about 41 rows under the horizon (the middle row).
    const Vector4 onField = Around(p, {kW / 2.0f, 300.0f, 0}, 2);
    EXPECT_GT(onField.y, onField.x) << "the green field fills the bottom";
    for (float x : {20.0f, kW / 2.0f, kW - 20.0f}) {
        const Vector4 beyond = Around(p, {x, kH / 2.0f - 25.0f, 0}, 1);
        EXPECT_GT(beyond.x, beyond.y) << "the red land shows past the field's end at x " << x;
    }
}

TEST_F(RenderedField, ExplosionLightsUpItsPlace) {
    const Vector3 at = Project({-2.5f, 1.0f, -3.0f});
    const Picture before = gui_test::Render(kW, kH, "boom_before");
    GameObject* fx = world.CreateGameObject("Explosion");
    fx->transform().setPosition({-2.5f, 0.5f, -3.0f});
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->kind = ParticleSystem::Kind::Burst;
    ps->startSize = 2.0f;
    ps->startLifetime = 1.0f;
    ps->startColor = {1.0f, 0.55f, 0.15f, 1};
    ps->maxParticles = 16;
    ps->Play();
    world.StepFrames(6);
    const Picture during = gui_test::Render(kW, kH, "boom_during");
    EXPECT_GT(gui_test::Gpu::Get().renderer.stats().billboards, 10);
    EXPECT_GT(Luma(Around(during, at, 4)), Luma(Around(before, at, 4)) + 0.15f);
    // Long after its lifetime nothing is left of it.
    world.StepFrames(120);
    gui_test::Render(kW, kH, "boom_after");
    EXPECT_EQ(gui_test::Gpu::Get().renderer.stats().billboards, 0);
}

TEST_F(RenderedField, FastGlowingModelsGetTracersAndSlowOrJumpingOnesDoNot) {
    auto& renderer = gui_test::Gpu::Get().renderer;
    MeshRenderer* bullet =
        AddShape(world, "Bullet", PrimitiveMesh::Sphere, {-3, 1, -4}, {0.15f, 0.15f, 0.15f}, {1, 0.9f, 0.4f, 1});
    bullet->unlit = true;
    MeshRenderer* lamp = AddShape(world, "Lamp", PrimitiveMesh::Sphere, {3, 1, -4}, {0.3f, 0.3f, 0.3f}, {1, 1, 1, 1});
    lamp->unlit = true;
    // A glowing head a little ahead of the body, on the bullet's own axis (z), while it flies
    // across it: the two parts make one tracer, not two parallel ones.
    GameObject* head = world.CreateGameObject("BulletHead", &bullet->transform());
    head->transform().setLocalPosition({0, 0, 0.17f});
    auto* headRenderer = head->AddComponent<MeshRenderer>();
    headRenderer->mesh = PrimitiveMesh::Sphere;
    headRenderer->scale = Vector3(0.08f);
    headRenderer->albedo = {1, 1, 0.8f, 1};
    headRenderer->unlit = true;
    renderer.ObserveMotion();
    bullet->transform().setPosition({-2.2f, 1, -3.5f});  // ~0.9 units in one frame: a bullet's pace
    renderer.ObserveMotion();
    gui_test::Render(kW, kH, "tracer");
    EXPECT_EQ(renderer.stats().billboards, 1) << "the bullet has one tracer, the still lamp has none";

    bullet->transform().setPosition({10, 1, 20});  // taken from the pool and placed elsewhere
    renderer.ObserveMotion();
    gui_test::Render(kW, kH, "tracer_jump");
    EXPECT_EQ(renderer.stats().billboards, 0);
}

TEST(RenderScreenshot, WritesAPngOfTheAskedSizeAfterTheAskedSeconds) {
    GUI_REQUIRE_GPU();
    World world;
    gui_test::AddCamera(world, {0, 14, -9}, {0, 0, 0});
    AddShape(world, "Ground", PrimitiveMesh::Plane, {0, 0, 0}, {40, 1, 80}, {0.45f, 0.66f, 0.32f, 1});
    const std::string path = (std::filesystem::temp_directory_path() / "outpost_gui_shot.png").string();
    std::filesystem::remove(path);
    outpost::render::RenderOptions options;
    options.width = 360;
    options.height = 640;
    options.visible = false;
    options.screenshotPath = path;
    options.screenshotSeconds = 0.5f;
    int steps = 0;
    const int rc = outpost::render::RenderScreenshot(world, options, [&] {
        world.Step(1.0f / 60.0f);
        ++steps;
    });
    gui_test::Gpu::Get().context.MakeCurrent();
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(steps, 30);
    const Picture shot = gui_test::LoadPng(path);
    ASSERT_FALSE(shot.rgba.empty());
    EXPECT_EQ(shot.width, 360);
    EXPECT_EQ(shot.height, 640);
    // The bottom of a picture of a camera looking down at green ground is green.
    const Vector4 px = shot.At(shot.width / 2, 10);
    EXPECT_GT(px.y, px.x);
    EXPECT_GT(px.y, px.z);
    std::filesystem::remove(path);
}

TEST(RenderScreenshot, UnwritablePathFailsWithAReason) {
    GUI_REQUIRE_GPU();
    World world;
    outpost::render::RenderOptions options;
    options.width = 64;
    options.height = 64;
    options.screenshotPath = "/nonexistent-folder-for-outpost/shot.png";
    testing::internal::CaptureStderr();
    const int rc = outpost::render::RenderScreenshot(world, options, [&] { world.Step(1.0f / 60.0f); });
    const std::string err = testing::internal::GetCapturedStderr();
    gui_test::Gpu::Get().context.MakeCurrent();
    EXPECT_NE(rc, 0);
    EXPECT_NE(err.find("cannot write the screenshot /nonexistent-folder-for-outpost/shot.png"), std::string::npos)
        << err;
    EXPECT_FALSE(std::filesystem::exists(options.screenshotPath));
}

}  // namespace

namespace {

// A wall between the camera and the figure it follows stays solid, and the figure shows through
// it as a flat blue silhouette; the same wall hides a model the camera does not follow.
TEST_F(RenderedField, TheFollowedFigureShowsAsASilhouetteThroughASolidWall) {
    AddShape(world, "Wall", PrimitiveMesh::Box, {1.0f, 2.0f, -1.5f}, {3.5f, 4, 0.4f}, {0.95f, 0.95f, 0.95f, 1});
    AddShape(world, "SideWall", PrimitiveMesh::Box, {-3.0f, 2.0f, -1.5f}, {1.5f, 4, 0.4f}, {0.95f, 0.95f, 0.95f, 1});
    red->transform().setPosition({0, 0.5f, 0.0f});
    red->transform().setLocalScale({1, 1, 1});
    const Vector3 redAt = Project({0, 0.6f, 0});
    const Picture hidden = gui_test::Render(kW, kH, "occluder_unfollowed");
    const Vector4 h = Around(hidden, redAt, 2);
    EXPECT_LT(std::abs(h.z - h.x), 0.1f) << "the white wall covers the red box";

    GameObject* vcamObject = world.CreateGameObject("PlayerCamera");
    auto* vcam = vcamObject->AddComponent<VirtualCamera>();
    vcam->follow = Ref<Transform>(&red->transform());
    const Picture seen = gui_test::Render(kW, kH, "occluder_followed");
    const Vector4 s = Around(seen, redAt, 2);
    EXPECT_GT(s.z - s.x, 0.3f) << "the followed box shows through the wall as a blue silhouette";
    EXPECT_LT(s.x, 0.6f) << "in the silhouette's colour, not its own red seen through a faded wall";
    // The wall itself stays solid white beside the silhouette, and so does the other wall.
    const Vector3 besideAt = Project({1.9f, 2.0f, -1.75f});
    const Vector4 beside = Around(seen, besideAt, 2);
    EXPECT_GT(Luma(beside), 0.7f);
    EXPECT_LT(std::abs(beside.z - beside.x), 0.1f);
    EXPECT_GT(Luma(Around(seen, Project({-3.0f, 3.0f, -1.7f}), 2)), 0.7f);
}

// Where nothing hides it, the followed figure is drawn in its own colours, not as a silhouette.
TEST_F(RenderedField, AnUncoveredFollowedFigureKeepsItsOwnColours) {
    GameObject* vcamObject = world.CreateGameObject("PlayerCamera");
    vcamObject->AddComponent<VirtualCamera>()->follow = Ref<Transform>(&red->transform());
    const Picture p = gui_test::Render(kW, kH, "followed_uncovered");
    const Vector4 r = Around(p, Project({0, 2, 0}));
    EXPECT_GT(r.x, 1.8f * r.y);
    EXPECT_GT(r.x, 1.8f * r.z);
}

}  // namespace

namespace {

// Held sideways, the same field and HUD fill a landscape picture: the bar still spans the top
// (its anchors follow the width), the ring still sits above the bottom edge.
TEST_F(RenderedField, LandscapeKeepsTheHudOnItsAnchors) {
    constexpr int kWide = 1280, kLow = 720;
    Screen::SetSize(kWide, kLow);
    const Picture p = gui_test::Render(kWide, kLow, "field_landscape");
    for (int x : {120, kWide / 2 - 200, kWide - 120}) {
        const Vector4 bar = Around(p, {static_cast<float>(x), kLow - 20 - 12, 0}, 2);
        EXPECT_NEAR(bar.x, 0.85f, 0.05f) << "x " << x;
        EXPECT_NEAR(bar.z, 0.75f, 0.05f) << "x " << x;
    }
    EXPECT_GT(Luma(Around(p, {kWide / 2.0f + 83, 200, 0}, 1)), 0.9f) << "the ring's rim";
    // The red box is still in the middle of the view.
    const Vector3 redAt = camera->WorldToScreenPoint({0, 2, 0}, kWide, kLow);
    const Vector4 r = Around(p, redAt);
    EXPECT_GT(r.x, 1.8f * r.y);
}

}  // namespace

TEST_F(RenderedField, AScrollingGuideLineShowsARowOfChevronsAlongItsLength) {
    // A strip like the war zone line: long and thin, its texture scrolled along its length.
    MeshRenderer* line =
        AddShape(world, "GuideLine", PrimitiveMesh::Plane, {0, 0.02f, -4}, {12, 1, 0.5f}, {1, 1, 1, 1});
    line->unlit = true;
    line->castShadows = false;
    auto material = std::make_shared<Material>();
    material->SetTexture("_MainTex", std::make_shared<const Texture>(Texture{"line_arrows"}));
    line->material = material;

    // Marks along the middle of the strip: one chevron per strip width, so about 24 over 12 units
    // (a single stretched tile shows two long lines and no marks at all).
    auto marks = [&](const Picture& p) {
        int runs = 0;
        bool inMark = false;
        for (float x = -5.5f; x <= 5.5f; x += 0.02f) {
            const Vector3 s = Project({x, 0.02f, -4.0f});
            const bool bright = Luma(p.At(static_cast<int>(s.x), static_cast<int>(s.y))) > 0.85f;
            if (bright && !inMark) ++runs;
            inMark = bright;
        }
        return runs;
    };
    const Picture still = gui_test::Render(kW, kH, "guide_line");
    EXPECT_GE(marks(still), 18);
    EXPECT_LE(marks(still), 26);
    // Scrolled by half a tile, the marks move along the strip: the same count, other pixels.
    material->mainTextureOffset = {0.5f, 0.0f};
    const Picture scrolled = gui_test::Render(kW, kH, "guide_line_scrolled");
    EXPECT_NEAR(marks(scrolled), marks(still), 2);
    const Vector3 mid = Project({0.1f, 0.02f, -4.0f});
    int changed = 0;
    for (int dx = -60; dx <= 60; ++dx) {
        const int x = static_cast<int>(mid.x) + dx, y = static_cast<int>(mid.y);
        if (std::abs(Luma(still.At(x, y)) - Luma(scrolled.At(x, y))) > 0.2f) ++changed;
    }
    EXPECT_GT(changed, 10);
}

TEST(PngWriter, WritesEveryPixelBackExactlyAndOpaque) {
    // Flat colour, a gradient and noise: the kinds of rows that pack best in different ways.
    constexpr int w = 97, h = 61;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    std::uint32_t seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            seed = seed * 1664525u + 1013904223u;
            if (y < 20) {
                p[0] = 40, p[1] = 160, p[2] = 60;
            } else if (y < 40) {
                p[0] = static_cast<std::uint8_t>(x * 2), p[1] = static_cast<std::uint8_t>(y * 4), p[2] = 200;
            } else {
                p[0] = static_cast<std::uint8_t>(seed >> 24), p[1] = static_cast<std::uint8_t>(seed >> 16),
                p[2] = static_cast<std::uint8_t>(seed >> 8);
            }
            p[3] = static_cast<std::uint8_t>(x);  // whatever the frame's alpha, the file is opaque
        }
    const std::string path = (std::filesystem::temp_directory_path() / "outpost_png_writer_test.png").string();
    std::string error;
    ASSERT_TRUE(outpost::render::WritePng(path, w, h, rgba, &error)) << error;
    const Picture back = gui_test::LoadPng(path);
    ASSERT_EQ(back.width, w);
    ASSERT_EQ(back.height, h);
    int wrong = 0;
    for (std::size_t i = 0; i < rgba.size(); i += 4)
        if (back.rgba[i] != rgba[i] || back.rgba[i + 1] != rgba[i + 1] || back.rgba[i + 2] != rgba[i + 2] ||
            back.rgba[i + 3] != 255)
            ++wrong;
    EXPECT_EQ(wrong, 0);
    std::filesystem::remove(path);

    EXPECT_FALSE(outpost::render::WritePng(path, w, h, std::vector<std::uint8_t>(10), &error));
    EXPECT_NE(error.find("no picture"), std::string::npos) << error;
}

namespace {

// Parts a few pixels across are drawn with the tiny shapes, and a speck under a pixel and a half
// is left out of the picture, though it still throws its shadow: the far crowd of a battle.
TEST_F(RenderedField, SmallPartsShowInTheirColourAndSpecksOnlyCastShadows) {
    gui_test::Render(kW, kH, "small_before");
    const outpost::render::FrameStats before = gui_test::Gpu::Get().renderer.stats();

    // About 12 pixels in radius from this camera: the tiny detail.
    const Vector3 small{-1.5f, 0.4f, -2.0f};
    AddShape(world, "SmallBall", PrimitiveMesh::Sphere, small, {0.3f, 0.3f, 0.3f}, {0.95f, 0.1f, 0.9f, 1});
    const Vector3 limb{1.5f, 0.4f, -2.0f};
    AddShape(world, "SmallLimb", PrimitiveMesh::Capsule, limb, {0.12f, 0.3f, 0.12f}, {0.1f, 0.9f, 0.95f, 1});
    // Under a pixel across.
    AddShape(world, "Speck", PrimitiveMesh::Box, {0.0f, 0.4f, -3.0f}, {0.01f, 0.01f, 0.01f}, {0, 0, 0, 1});
    const Picture p = gui_test::Render(kW, kH, "small_after");
    const outpost::render::FrameStats& after = gui_test::Gpu::Get().renderer.stats();

    EXPECT_EQ(after.instances, before.instances + 2) << "the speck is not drawn";
    EXPECT_EQ(after.shadowCasters, before.shadowCasters + 3) << "every part still casts";
    const Vector4 ball = Around(p, Project(small), 2);
    EXPECT_GT(ball.x, ball.y + 0.2f) << "the small ball shows in its magenta";
    EXPECT_GT(ball.z, ball.y + 0.2f);
    const Vector4 cyan = Around(p, Project(limb), 1);
    EXPECT_GT(cyan.z, cyan.x + 0.2f) << "the small capsule shows in its cyan";
    EXPECT_GT(cyan.y, cyan.x + 0.2f);
}

// Parts in their colour alone and textured parts are lit by two builds of the model shader: a
// white texture must leave a part as it would be without one, in the sun and in a shadow, bright
// enough for the highlight's shoulder to matter; an unlit part shows its own colour.
TEST_F(RenderedField, PartsInTheirColourAreLitAsTexturedOnesAre) {
    const BorrowedFlagPaint restore;
    ASSERT_TRUE(restore.found);
    TextureRecipe white = restore.original;
    white.paint = [](float, float) { return Color{1, 1, 1, 1}; };
    RegisterTexture(white);
    auto whiteMaterial = std::make_shared<Material>();
    whiteMaterial->SetTexture("_MainTex", std::make_shared<const Texture>(Texture{"flag_allied"}));

    const Color sand{0.95f, 0.9f, 0.82f, 1};
    // Slabs side by side: in the open, and along the post's shadow (it falls away to the right).
    const struct {
        const char* where;
        Vector3 plain, textured;
    } pairs[] = {{"in the sun", {-1.0f, 0.05f, -3.0f}, {-0.3f, 0.05f, -3.0f}},
                 {"in the post's shadow", {-3.5f, 0.05f, 2.6f}, {-3.1f, 0.05f, 3.05f}}};
    for (const auto& pair : pairs) {
        AddShape(world, "PlainSlab", PrimitiveMesh::Box, pair.plain, {0.3f, 0.1f, 0.3f}, sand);
        AddShape(world, "TexturedSlab", PrimitiveMesh::Box, pair.textured, {0.3f, 0.1f, 0.3f}, sand)->material =
            whiteMaterial;
    }
    MeshRenderer* glow =
        AddShape(world, "Glow", PrimitiveMesh::Box, {1.5f, 0.5f, -3.0f}, {0.5f, 0.5f, 0.5f}, {1.0f, 0.9f, 0.2f, 1});
    glow->unlit = true;
    const Picture p = gui_test::Render(kW, kH, "plain_and_textured");

    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair.where);
        const Vector4 plain = Around(p, Project(pair.plain + Vector3(0, 0.05f, 0)), 1);
        const Vector4 textured = Around(p, Project(pair.textured + Vector3(0, 0.05f, 0)), 1);
        EXPECT_NEAR(plain.x, textured.x, 0.03f);
        EXPECT_NEAR(plain.y, textured.y, 0.03f);
        EXPECT_NEAR(plain.z, textured.z, 0.03f);
    }
    const Vector4 sunny = Around(p, Project(pairs[0].plain + Vector3(0, 0.05f, 0)), 1);
    const Vector4 shaded = Around(p, Project(pairs[1].plain + Vector3(0, 0.05f, 0)), 1);
    EXPECT_LT(Luma(shaded), 0.8f * Luma(sunny)) << "the second pair stands in the shadow";
    EXPECT_GT(sunny.x, 0.82f) << "the sunlit slab is bright enough for the shoulder";
    const Vector4 lamp = Around(p, Project({1.5f, 0.75f, -3.0f}), 2);
    EXPECT_NEAR(lamp.x, 1.0f, 0.03f) << "an unlit part keeps its own colour";
    EXPECT_NEAR(lamp.y, 0.9f, 0.03f);
    EXPECT_NEAR(lamp.z, 0.2f, 0.03f);
}

}  // namespace

TEST_F(RenderedField, AScaledSceneKeepsItsPictureAndTheHudStaysSharp) {
    const Picture full = gui_test::Render(kW, kH, "scene_full");
    outpost::render::Renderer& renderer = gui_test::Gpu::Get().renderer;
    int fullWhite = 0;
    auto whiteInLabel = [](const Picture& p) {
        int white = 0;
        for (int y = kH - 68; y < kH - 20; ++y)
            for (int x = 250; x < 470; ++x)
                if (Luma(p.At(x, y)) > 0.92f) ++white;
        return white;
    };
    fullWhite = whiteInLabel(full);
    renderer.SetSceneScale(0.5f);
    const Picture half = gui_test::Render(kW, kH, "scene_half");
    const outpost::render::FrameStats stats = renderer.stats();
    renderer.SetSceneScale(1.0f);
    EXPECT_EQ(stats.sceneWidth, kW / 2);
    EXPECT_EQ(stats.sceneHeight, kH / 2);
    // The world is where it was, in its colours: boxes, post and ground.
    for (const Vector3 at : {Project({0, 2, 0}), Project({3, 2, 0}), Project({-4, 3, 2}), Project({-2, 0, -2.5f})}) {
        const Vector4 a = Around(full, at, 4), b = Around(half, at, 4);
        EXPECT_NEAR(a.x, b.x, 0.05f) << at.x << ", " << at.y;
        EXPECT_NEAR(a.y, b.y, 0.05f) << at.x << ", " << at.y;
        EXPECT_NEAR(a.z, b.z, 0.05f) << at.x << ", " << at.y;
    }
    // The interface is drawn at the screen's own pixels: the bar's colour and the label's letters
    // come out as at full resolution.
    const Vector4 bar = Around(half, {120, kH - 20 - 24, 0});
    EXPECT_NEAR(bar.x, 0.85f, 0.03f);
    EXPECT_NEAR(bar.z, 0.75f, 0.03f);
    EXPECT_NEAR(whiteInLabel(half), fullWhite, fullWhite / 20 + 2);
    // Back at full scale the scene is drawn straight to the screen again.
    gui_test::Render(kW, kH, "scene_full_again");
    EXPECT_EQ(renderer.stats().sceneWidth, kW);
}

namespace {

// Only Mesa's software rasterisers get the frame handed over in parts; a GPU's name never matches.
TEST(RendererKind, OnlySoftwareRasterisersAreFlushedMidFrame) {
    const struct {
        const char* name;
        bool cpu;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mali-G78", false},
        {"Adreno (TM) 650", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"WebKit WebGL", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(outpost::render::RastersOnTheCpu(c.name), c.cpu) << c.name;
}

}  // namespace
