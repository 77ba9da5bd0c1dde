#pragma once
// Shared set-up for the soldiers' tests: a fresh world, a private persistent data folder, the
// game's static state reset before and after every test, and the battle scenes of battle_scene.h.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "battle_scene.h"
#include "platform/log.h"
#include "support/event_counter.h"
#include "support/test_data_dir.h"
#include "platform/random.h"
#include "platform/storage.h"

namespace outpost::battle {

class UnitsTest : public ::testing::Test {
  protected:
    UnitsTest() {
        engine::Log::SetEcho(false);
        ResetGameStatics();
        GlobalVar::SetSeedForRuns(7);
        engine::Random::InitState(11);
        world = std::make_unique<engine::World>();
    }
    ~UnitsTest() override {
        world.reset();
        ResetGameStatics();
        GlobalVar::SetSeedForRuns(std::nullopt);
        engine::Physics::ResetLayerMatrix();
        engine::Physics::setQueriesHitTriggers(true);
    }

    // Builds the scene and steps its first frame: every start, the first level's load.
    BattleScene& Boot(BattleOptions options = {}) {
        scene = BuildBattle(*world, options);
        world->StepFrames(1);
        return scene;
    }

    // Steps until pred holds (true) or `seconds` of frames have passed (false).
    template <class Pred>
    bool StepUntil(Pred pred, float seconds) {
        const int frames = static_cast<int>(seconds * 60.0f) + 1;
        for (int i = 0; i < frames; ++i) {
            if (pred()) return true;
            world->StepFrames(1);
        }
        return pred();
    }

    static int Anim(const Soldier* s) { return static_cast<int>(s->soldierAnimation->GetAnimationState()); }
    static int Anim(AnimationSoldier a) { return static_cast<int>(a); }

    int ActiveInPool(const std::string& tag) const {
        int n = 0;
        const PoolQueue& q = scene.pooler->poolDictionary.at(tag);
        for (std::size_t i = 0; i < q.size(); ++i)
            if (q.At(i) && q.At(i)->activeSelf()) ++n;
        return n;
    }

    std::unique_ptr<engine::World> world;
    BattleScene scene;

  private:
    testing::TestDataDir dataDir_{"outpost-units-test"};  // made before the world, removed after it
};

using testing::EventCounter;

}  // namespace outpost::battle
