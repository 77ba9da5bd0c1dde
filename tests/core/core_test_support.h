#pragma once
// Shared set-up for the game core's tests: a fresh world, a private persistent data folder, the
// game's static state reset before and after every test.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "scene/level_cycle_links.h"
#include "core/camera_controller.h"
#include "core/game_manager.h"
#include "core/global_event_manager.h"
#include "core/global_var.h"
#include "core/level_data.h"
#include "core/level_manager.h"
#include "core/level_storage.h"
#include "core/object_pooler.h"
#include "platform/log.h"
#include "support/game_statics.h"
#include "support/test_data_dir.h"
#include "platform/physics/physics.h"
#include "platform/storage.h"
#include "platform/camera/camera.h"
#include "platform/game_object.h"
#include "platform/template.h"
#include "platform/world.h"
#include "player/player_controller.h"

namespace outpost::testing {

inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class CoreTest : public ::testing::Test {
  protected:
    CoreTest() {
        engine::Log::SetEcho(false);
        ResetGameStatics();
        world = std::make_unique<engine::World>();
        engine::Physics::ResetLayerMatrix();
        engine::Physics::setQueriesHitTriggers(true);
    }
    ~CoreTest() override {
        world.reset();
        ResetGameStatics();
    }

    std::string DataDir() const { return dataDir_.path().string(); }

    std::unique_ptr<engine::World> world;

  private:
    TestDataDir dataDir_{"outpost-core-test"};  // made before the world, removed after it
};

// A level template: LevelData on the root, one marker child per soldier position, and a
// "BulletEnv" child holding the scripted fire.
inline engine::TemplatePtr MakeLevel(std::string name, std::vector<engine::Vector3> soldierMarkers = {}) {
    auto t = std::make_shared<engine::ObjectTemplate>();
    t->name = std::move(name);
    t->build = [soldierMarkers](engine::GameObject& root) {
        auto* data = root.AddComponent<LevelData>();
        for (std::size_t i = 0; i < soldierMarkers.size(); ++i) {
            engine::GameObject* marker = engine::CreateGameObject("Pos" + std::to_string(i), &root.transform());
            marker->transform().setPosition(soldierMarkers[i]);
            data->soldierTransPos.emplace_back(&marker->transform());
        }
        data->bulletEnv = engine::CreateGameObject("BulletEnv", &root.transform());
    };
    return t;
}

// The game's persistent core: game manager, level cycle, cameras and a bare player controller
// (no body, stack or health: enough for restarts and control).
struct CoreScene {
    GameManager* gameManager = nullptr;
    LevelManager* levelManager = nullptr;
    CameraController* cameraController = nullptr;
    PlayerController* player = nullptr;
    std::vector<engine::VirtualCamera*> cameras;  // [0] player, [1] flying
    engine::Transform* flyingPoint = nullptr;
    std::shared_ptr<Storage> storage;

    // The level copies now in the scene (not yet destroyed), in creation order.
    std::vector<engine::GameObject*> LevelCopies(const engine::World& w) const {
        std::vector<engine::GameObject*> out;
        for (engine::GameObject* o : w.allObjects())
            if (o && !o->destroyRequested() && o->GetComponent<LevelData>()) out.push_back(o);
        return out;
    }
};

// Builds the scene in one build scope, as the content loader does, so every creation runs before
// any start; the first frame then starts the game.
inline CoreScene BuildCoreScene(engine::World& w, std::vector<engine::TemplatePtr> levels) {
    CoreScene s;
    w.BeginBuild();
    s.gameManager = w.CreateGameObject("GameManager")->AddComponent<GameManager>();
    s.levelManager = w.CreateGameObject("LevelManager")->AddComponent<LevelManager>();
    s.storage = std::make_shared<Storage>();
    s.storage->levels = std::move(levels);
    s.levelManager->storage = s.storage;
    s.gameManager->levelManager = s.levelManager;
    engine::GameObject* cams = w.CreateGameObject("Cameras");
    s.cameraController = cams->AddComponent<CameraController>();
    for (const char* name : {"PlayerCamera", "FlyingCamera"}) {
        engine::GameObject* cam = w.CreateGameObject(name, &cams->transform());
        s.cameras.push_back(cam->AddComponent<engine::VirtualCamera>());
        s.cameraController->cmvcams.emplace_back(s.cameras.back());
    }
    s.flyingPoint = &w.CreateGameObject("FlyingPoint")->transform();
    s.player = w.CreateGameObject("Player")->AddComponent<PlayerController>();
    s.gameManager->playerController = s.player;
    s.cameraController->flyingPoint = s.flyingPoint;
    ConnectLevelCycle(*s.levelManager, s.cameraController);
    w.EndBuild();
    return s;
}

}  // namespace outpost::testing
