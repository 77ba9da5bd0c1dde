// A fallen soldier, in the shipped content: he lies flat on the ground with his arms by his sides
// and his weapon lying on the ground beside him, not spread out with his rifle in the air.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/content_registry.h"
#include "session/game_session.h"
#include "scene/scene_builder.h"
#include "core/global_event_manager.h"
#include "platform/game_object.h"
#include "platform/render_model/mesh_renderer.h"
#include "platform/world.h"
#include "player/player_controller.h"
#include "units/allied_soldier.h"
#include "units/units_manager.h"
#include "scene/game_registry.h"

namespace {

namespace fs = std::filesystem;
using engine::Vector3;

class FallenPose : public ::testing::Test {
  protected:
    fs::path dataDir = fs::temp_directory_path() / ("outpost-fallen-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::create_directories(dataDir);
        outpost::session::SessionOptions o;
        o.seed = 2;
        o.dataDir = dataDir.string();
        std::vector<outpost::content::ContentError> errors;
        session = outpost::session::GameSession::Create(o, outpost::scene::GameRows(), errors);
        ASSERT_TRUE(session) << (errors.empty() ? std::string("no session") : errors[0].ToString());
        session->StepSeconds(7.0);
    }
    void TearDown() override {
        session.reset();
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    }
    std::unique_ptr<outpost::session::GameSession> session;
};

// Centres of the renderers under `node`, in the world.
std::vector<Vector3> PartCentres(const engine::GameObject& node) {
    std::vector<engine::MeshRenderer*> parts;
    node.GetComponentsInChildren<engine::MeshRenderer>(parts, false);
    std::vector<Vector3> out;
    for (const engine::MeshRenderer* r : parts)
        if (r->enabled) out.push_back(r->transform().TransformPoint(r->offset));
    return out;
}

TEST_F(FallenPose, HeLiesFlatWithHisWeaponOnTheGroundBesideHim) {
    outpost::AlliedSoldier* soldier = nullptr;
    for (const auto& ref : outpost::UnitsManager::instance->alliedSoldiers)
        if (ref && ref->gameObject().activeInHierarchy() && !ref->IsDead()) soldier = ref.get();
    ASSERT_NE(soldier, nullptr);
    soldier->Death();
    session->StepSeconds(2.0);  // the fall is over

    engine::GameObject* slot = soldier->gameObject().FindChild("WeaponSlot");
    engine::GameObject* hips = soldier->gameObject().FindChild("Hips");
    ASSERT_NE(slot, nullptr);
    ASSERT_NE(hips, nullptr);
    const std::vector<Vector3> weapon = PartCentres(*slot);
    ASSERT_FALSE(weapon.empty()) << "he holds a weapon";
    const Vector3 body = hips->transform().position();
    for (const Vector3& p : weapon) {
        EXPECT_LT(p.y, 0.2f) << "the weapon lies on the ground";
        EXPECT_GT(p.y, -0.05f) << "not sunk into it";
        EXPECT_LT(glm::length(Vector3(p.x - body.x, 0.0f, p.z - body.z)), 1.3f) << "beside him";
    }
    for (const char* hand : {"HandL", "HandR"}) {
        const Vector3 h = soldier->gameObject().FindChild(hand)->transform().position();
        EXPECT_LT(h.y, 0.35f) << hand << " rests on the ground";
    }
    // His arms lie by his sides: each hand nearer his body's middle line than a spread arm's
    // length (a spread arm puts the hand about 0.8 out from the shoulder).
    for (const char* hand : {"HandL", "HandR"}) {
        const Vector3 local =
            hips->transform().InverseTransformPoint(soldier->gameObject().FindChild(hand)->transform().position());
        EXPECT_LT(std::abs(local.x), 0.6f) << hand << " lies by his side";
    }
}

// The player's own fall: on his back, arms by his sides like a fallen soldier's.
TEST_F(FallenPose, ThePlayerFallsWithHisArmsByHisSides) {
    outpost::PlayerController* player = session->scene().player.get();
    ASSERT_NE(player, nullptr);
    outpost::GlobalEventManager::PlayerDead();
    session->StepSeconds(1.5);  // fallen, before the level is built again
    engine::GameObject* hips = player->gameObject().FindChild("Hips");
    ASSERT_NE(hips, nullptr);
    EXPECT_LT(hips->transform().position().y, 0.3f) << "he lies on the ground";
    for (const char* hand : {"HandL", "HandR"}) {
        const Vector3 at = player->gameObject().FindChild(hand)->transform().position();
        EXPECT_LT(at.y, 0.35f) << hand;
        EXPECT_LT(std::abs(hips->transform().InverseTransformPoint(at).x), 0.6f) << hand << " lies by his side";
    }
}

}  // namespace
