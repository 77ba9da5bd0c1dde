// The shipped base as a player meets it: once the hospital is built, the place that takes the
// wounded lies in front of its door, towards the battle, where the ring on the ground shows it and
// the building does not hide it, and a player stepping onto that ring hands his wounded over.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "buildings/drop_off_pad.h"
#include "buildings/hospital.h"
#include "content/content_registry.h"
#include "platform/camera/camera.h"
#include "platform/game_object.h"
#include "platform/ui/ui.h"
#include "player/player_controller.h"
#include "scene/scene_builder.h"
#include "session/game_session.h"
#include "support/test_data_dir.h"
#include "units/allied_soldier.h"
#include "units/units_manager.h"
#include "scene/game_registry.h"

namespace outpost::app {
namespace {

TEST(HospitalDropOff, TheRingInFrontOfTheDoorIsSeenAndTakesTheWounded) {
    const testing::TestDataDir dir("outpost-drop-off");
    session::SessionOptions o;
    o.seed = 2;
    o.dataDir = dir.path().string();
    std::vector<content::ContentError> errors;
    auto session = session::GameSession::Create(o, scene::GameRows(), errors);
    ASSERT_TRUE(session);
    scene::SceneContext& scene = session->scene();
    Hospital* hospital = nullptr;
    for (const auto& b : scene.buildings)
        if (auto* h = dynamic_cast<Hospital*>(b.get())) hospital = h;
    ASSERT_NE(hospital, nullptr);
    auto* pad = hospital->gameObject().GetComponent<DropOffPad>();
    ASSERT_TRUE(pad && pad->ring && pad->volume);
    session->StepSeconds(7.0);  // past the intro

    PlayerController& player = *scene.player;
    auto carryOne = [&] {
        ASSERT_NE(UnitsManager::instance.get(), nullptr);
        AlliedSoldier* wounded = nullptr;
        for (const auto& s : UnitsManager::instance->alliedSoldiers)
            if (s && !s->gameObject().activeSelf()) wounded = s.get();
        ASSERT_NE(wounded, nullptr) << "an ally out of play to carry";
        wounded->gameObject().SetActive(true);
        wounded->transform().setPosition(player.transform().position());
        player.LoadBody(wounded);
        session->StepSeconds(0.5);
    };
    const engine::Vector3 ringAt = pad->ring->transform().position();

    // Closed, the hospital shows no ring and takes nobody there.
    EXPECT_FALSE(pad->ring->activeInHierarchy());
    carryOne();
    ASSERT_EQ(player.bodies, 1);
    player.Teleporting(ringAt);
    session->StepSeconds(1.0);
    EXPECT_EQ(player.bodies, 1);

    // Bought: the ring shows; standing on it hands the wounded over.
    hospital->PurchasedBuild();
    player.Teleporting(ringAt + engine::Vector3(0.0f, 0.0f, 6.0f));  // back towards the battle
    session->StepSeconds(0.5);
    EXPECT_TRUE(pad->ring->activeInHierarchy());
    EXPECT_EQ(player.bodies, 1);
    player.Teleporting(ringAt);
    session->StepSeconds(1.5);
    EXPECT_EQ(player.bodies, 0) << "the hospital took the wounded at its ring";

    // Seen from the player's camera, at a phone's sizes: the ring is on the screen and outside the
    // building's picture (its footprint box and the label over it).
    const engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    engine::GameObject* model = nullptr;
    for (int i = 0; i < hospital->transform().childCount(); ++i)
        if (hospital->transform().GetChild(i)->gameObject().name() == "Model")
            model = &hospital->transform().GetChild(i)->gameObject();
    ASSERT_NE(model, nullptr);
    const auto* footprint = model->GetComponent<engine::BoxCollider>();
    ASSERT_NE(footprint, nullptr);
    struct Size {
        float w, h;
    };
    for (const Size s : {Size{720, 1280}, Size{390, 844}, Size{844, 390}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(s.w)) + "x" + std::to_string(static_cast<int>(s.h)));
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
        for (int corner = 0; corner < 8; ++corner) {
            const engine::Vector3 half = footprint->size.value() * 0.5f;
            const engine::Vector3 local =
                footprint->center.value() + engine::Vector3(corner & 1 ? half.x : -half.x,
                                                            corner & 2 ? half.y + 1.2f : -half.y,
                                                            corner & 4 ? half.z : -half.z);
            const engine::Vector3 p = camera->WorldToScreenPoint(model->transform().TransformPoint(local), s.w, s.h);
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y),
            maxY = std::max(maxY, p.y);
        }
        const engine::Vector3 ring = camera->WorldToScreenPoint(ringAt, s.w, s.h);
        EXPECT_TRUE(ring.x >= 0 && ring.x <= s.w && ring.y >= 0 && ring.y <= s.h) << ring.x << "," << ring.y;
        const bool covered = ring.x > minX && ring.x < maxX && ring.y > minY && ring.y < maxY;
        EXPECT_FALSE(covered) << "ring at " << ring.x << "," << ring.y << " under the building's " << minX << ".."
                              << maxX << " x " << minY << ".." << maxY;
    }
    session.reset();
}

}  // namespace
}  // namespace outpost::app
