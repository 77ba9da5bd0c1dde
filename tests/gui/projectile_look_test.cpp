// Projectiles in flight are drawn from the flights' arrays through instanced models: each looks
// exactly as its model did as a scene object at the same place, tracer included.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "combat/weapon_kinds.h"
#include "gui_test_support.h"
#include "models/models.h"
#include "platform/render_model/model_instances.h"
#include "platform/storage.h"
#include "platform/world.h"

using namespace engine;

namespace {

constexpr int kW = 720, kH = 1280;

// Pixels whose colour differs by more than a rounding step between two pictures.
int DifferingPixels(const gui_test::Picture& a, const gui_test::Picture& b) {
    int n = 0;
    for (std::size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4)
        for (int c = 0; c < 3; ++c)
            if (std::abs(static_cast<int>(a.rgba[i + c]) - static_cast<int>(b.rgba[i + c])) > 6) {
                ++n;
                break;
            }
    return n;
}

struct LookCase {
    const char* model;    // the projectile template, in its weapon row's look
    Quaternion rotation;  // a shell noses along its way; bullets and grenades keep theirs
    bool tracer;          // a glowing bullet draws a streak behind it
};

TEST(ProjectileLook, AFlightIsDrawnAsItsModelWouldBeAsASceneObjectAtTheSamePlace) {
    GUI_REQUIRE_GPU();
    const LookCase cases[] = {
        {"riffle_bullet", Identity(), true},
        {"mortar_bullet", LookRotation(Vector3(0.3f, 0.4f, 1.0f)), false},
        {"grenade_bullet", Identity(), false},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.model);
        World world;
        Screen::SetSize(kW, kH);
        gui_test::AddCamera(world, {0, 6, -5}, {0, 1, 0});
        gui_test::AddShape(world, "Ground", PrimitiveMesh::Plane, {0, 0, 0}, {40, 1, 80}, {0.45f, 0.66f, 0.32f, 1});
        auto& renderer = gui_test::Gpu::Get().renderer;
        const Vector3 before(-0.45f, 1.2f, -0.3f), at(0.3f, 1.2f, 0.2f);  // a bullet's step in one frame

        GameObject* object = world.CreateGameObject(c.model);
        const outpost::models::KindModel look = outpost::FindProjectileLook(c.model);
        ASSERT_TRUE(look);
        look(*object);
        object->transform().setLocalScale(Vector3(4.0f));  // big enough to compare shapes, not a few pixels
        object->transform().setRotation(c.rotation);
        object->transform().setPosition(before);
        renderer.ObserveMotion();
        object->transform().setPosition(at);
        renderer.ObserveMotion();
        const gui_test::Picture asObject = gui_test::Render(kW, kH, std::string("look_object_") + c.model);
        const int objectStreaks = renderer.stats().billboards;

        // The same model as a flight: the object kept hidden as the look's prototype.
        object->transform().setLocalScale(Vector3(1.0f));
        object->transform().setPosition(Vector3(0.0f));
        object->transform().setRotation(Identity());
        object->SetActive(false);
        ModelInstances flights;
        flights.CopyLook(*object);
        ASSERT_FALSE(flights.parts.empty());
        for (ModelInstances::Part& part : flights.parts)
            part.node = glm::scale(Matrix4(1.0f), Vector3(4.0f)) * part.node;
        flights.placements.push_back({at, c.rotation, before, true});
        renderer.ObserveMotion();
        const gui_test::Picture asFlight = gui_test::Render(kW, kH, std::string("look_flight_") + c.model);

        EXPECT_EQ(renderer.stats().billboards, objectStreaks);
        EXPECT_EQ(objectStreaks, c.tracer ? 1 : 0);
        EXPECT_LT(DifferingPixels(asObject, asFlight), 40) << "the same shape at the same place";

        // Its first frame has no tail yet; a flight that ended is no longer drawn.
        flights.placements.back().moved = false;
        gui_test::Render(kW, kH, std::string("look_first_frame_") + c.model);
        EXPECT_EQ(renderer.stats().billboards, 0);
        flights.placements.clear();
        const gui_test::Picture gone = gui_test::Render(kW, kH, std::string("look_gone_") + c.model);
        EXPECT_GT(DifferingPixels(asFlight, gone), 200);
    }
}

}  // namespace
