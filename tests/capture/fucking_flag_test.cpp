// The flag capture that ends a level: the win zone opened by the level-complete event, the
// 4-second lowering, swap and raising of the flag, the next level 5 seconds later, and the
// level restart that closes an open zone.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/core_test_support.h"
#include "capture/fucking_flag.h"
#include "hud/help_icon.h"
#include "hud/help_indicators.h"
#include "capture/win_trigger.h"
#include "platform/animation/particle_system.h"
#include "platform/physics/collider.h"
#include "platform/render_model/material.h"
#include "platform/time.h"
#include "platform/ui/ui.h"
#include "units/units_manager.h"
#include "support/case_printing.h"

namespace outpost {
namespace {

using engine::Vector3;

constexpr int kPlayerLayer = 6;
const Vector3 kZoneCentre{10.0f, 0.0f, 60.0f};
// The cloth stands lower than a raised flag before the first capture, so that a capture that
// followed the old height would show.
const Vector3 kFlagStart{10.0f, 2.0f, 61.0f};

class FlagCaptureTest : public testing::CoreTest {
  protected:
    void SetUp() override {
        engine::World& w = *world;
        w.BeginBuild();
        core = testing::BuildCoreScene(w, {testing::MakeLevel("Level0"), testing::MakeLevel("Level1")});

        // The player reaches the zone with its own collider.
        core.player->gameObject().setLayer(kPlayerLayer);
        core.player->gameObject().AddComponent<engine::BoxCollider>()->size = Vector3(0.6f, 1.8f, 0.6f);

        units = w.CreateGameObject("UnitsManager")->AddComponent<UnitsManager>();
        indicators = w.CreateGameObject("HelpIndicators")->AddComponent<HelpIndicators>();
        units->helpIndicators = indicators;

        engine::GameObject* flagRoot = w.CreateGameObject("Flag");
        flag = flagRoot->AddComponent<FuckingFlag>();
        icon = flagRoot->AddComponent<HelpIcon>();
        cloth = &w.CreateGameObject("FlagCloth", &flagRoot->transform())->transform();
        cloth->setPosition(kFlagStart);
        fill = w.CreateGameObject("CaptureFill")->AddComponent<engine::Image>();
        fill->fillMethod = engine::Image::FillMethod::Horizontal;
        fill->setFillAmount(0.0f);
        effect = w.CreateGameObject("WinEffect")->AddComponent<engine::ParticleSystem>();
        effect->duration = 2.0f;
        material = std::make_shared<engine::Material>();
        enemyFlag = std::make_shared<engine::Texture>(engine::Texture{"EnemyFlag"});
        alliedFlag = std::make_shared<engine::Texture>(engine::Texture{"AlliedFlag"});
        material->SetTexture("_MainTex", enemyFlag);

        zone = w.CreateGameObject("WinZone");
        zone->transform().setPosition(kZoneCentre);
        engine::GameObject* triggerObject = w.CreateGameObject("WinTrigger", &zone->transform());
        volume = triggerObject->AddComponent<engine::BoxCollider>();
        volume->setIsTrigger(true);
        volume->size = Vector3(4.0f, 2.0f, 4.0f);
        trigger = triggerObject->AddComponent<WinTrigger>();
        trigger->boxCollider = volume;
        trigger->fuckingFlag = flag;
        zone->SetActive(false);  // closed until the level is complete

        flag->winParent = zone;
        flag->frontImage = fill;
        flag->flagTrans = cloth;
        flag->flags = {enemyFlag, alliedFlag};
        flag->flagMaterial = material;
        flag->winTrigger = trigger;
        flag->helpIcon = icon;
        flag->winParticle = effect;
        w.EndBuild();

        // Each level generation ends with the level-restart event.
        GlobalEventManager::OnLevelRestart.AddListener(nullptr,
                                                       [this] { generations.push_back(engine::Time::time()); });
        w.StepFrames(1);  // starts the game: the first level is generated
        generations.clear();
        core.player->transform().setPosition(Vector3(0.0f, 0.0f, 40.0f));  // away from the zone
    }

    bool ArrowRegistered() const {
        return std::find(indicators->helpIcon.begin(), indicators->helpIcon.end(), engine::Ref<HelpIcon>(icon)) !=
               indicators->helpIcon.end();
    }
    float FlagHeight() const { return cloth->position().y; }
    const engine::Texture* Shown() const { return material->GetTexture("_MainTex").get(); }

    // Walks the player into the zone and steps until the zone has reacted; returns the game time
    // of the touch, or a negative value when nothing happened within `frames`.
    float Touch(int frames = 10) {
        core.player->transform().setPosition(kZoneCentre);
        for (int i = 0; i < frames; ++i) {
            world->StepFrames(1);
            if (!volume->enabled()) return engine::Time::time();
        }
        return -1.0f;
    }
    // Steps whole frames until `seconds` have passed since `since`.
    void StepUntil(float since, float seconds) {
        while (engine::Time::time() < since + seconds - 1e-4f) world->StepFrames(1);
    }

    testing::CoreScene core;
    UnitsManager* units = nullptr;
    HelpIndicators* indicators = nullptr;
    FuckingFlag* flag = nullptr;
    HelpIcon* icon = nullptr;
    engine::Transform* cloth = nullptr;
    engine::Image* fill = nullptr;
    engine::ParticleSystem* effect = nullptr;
    engine::MaterialPtr material;
    engine::TexturePtr enemyFlag, alliedFlag;
    engine::GameObject* zone = nullptr;
    engine::BoxCollider* volume = nullptr;
    WinTrigger* trigger = nullptr;
    std::vector<float> generations;  // game times of the level generations after the first
};

TEST_F(FlagCaptureTest, TheZoneStaysClosedUntilTheLastEnemyFalls) {
    EXPECT_LT(Touch(30), 0.0f);  // a hidden zone does not react
    EXPECT_FALSE(zone->activeInHierarchy());
    EXPECT_FALSE(ArrowRegistered());

    core.player->transform().setPosition(Vector3(0.0f, 0.0f, 40.0f));
    GlobalEventManager::LevelComplete();
    EXPECT_TRUE(zone->activeInHierarchy());
    EXPECT_TRUE(ArrowRegistered());
    EXPECT_EQ(icon->arrowObject.get(), indicators->helpIcons[indicators->flagIndex].get());
    EXPECT_EQ(GlobalVar::level, 1);  // the level cycle advanced on the same event
    world->StepFrames(30);
    EXPECT_TRUE(volume->enabled());  // open, but nobody is inside yet
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.0f);
}

TEST_F(FlagCaptureTest, CaptureLowersSwapsAndRaisesTheFlagOverFourSeconds) {
    GlobalEventManager::LevelComplete();
    core.player->CanControl(true);
    const float touched = Touch();
    ASSERT_GE(touched, 0.0f);
    EXPECT_FALSE(core.player->canControl);

    struct Moment {
        float seconds;
        float fill;
        float height;
        const engine::Texture* texture;
        bool effectPlays;
    };
    const Moment moments[] = {
        {1.0f, 0.25f, 1.75f, enemyFlag.get(), false},
        {2.0f, 0.5f, 0.0f, alliedFlag.get(), false},
        {3.0f, 0.75f, 1.75f, alliedFlag.get(), false},
        {3.95f, 0.99f, 3.43f, alliedFlag.get(), false},
        // 120 float steps of a quarter frame each end a hair below 1, so the raising takes one more
        // pass and the routine finds it finished in the frame after the 4 seconds.
        {4.0f + 1.0f / 60.0f, 1.0f, 3.5f, alliedFlag.get(), true},
    };
    for (const Moment& m : moments) {
        StepUntil(touched, m.seconds);
        SCOPED_TRACE(m.seconds);
        EXPECT_NEAR(fill->fillAmount(), m.fill, 0.01f);
        EXPECT_NEAR(FlagHeight(), m.height, 0.05f);
        EXPECT_EQ(Shown(), m.texture);
        EXPECT_EQ(effect->isPlaying(), m.effectPlays);
        // Only the height moves: the flag keeps its place on the field.
        EXPECT_FLOAT_EQ(cloth->position().x, kFlagStart.x);
        EXPECT_FLOAT_EQ(cloth->position().z, kFlagStart.z);
    }
}

TEST_F(FlagCaptureTest, TheNextLevelStartsNineSecondsAfterTheTouchAndTheFlagIsReset) {
    GlobalEventManager::LevelComplete();
    const float touched = Touch();
    ASSERT_GE(touched, 0.0f);
    engine::GameObject* before = &core.levelManager->levelData->gameObject();

    StepUntil(touched, 8.9f);
    EXPECT_TRUE(generations.empty());
    EXPECT_TRUE(zone->activeInHierarchy());
    StepUntil(touched, 9.1f);
    ASSERT_EQ(generations.size(), 1u);
    EXPECT_NEAR(generations[0] - touched, 9.0f, 0.05f);
    EXPECT_NE(&core.levelManager->levelData->gameObject(), before);  // a fresh copy of the next template
    EXPECT_EQ(core.LevelCopies(*world).size(), 1u);

    // Closed again, with the allied capture undone: fill empty, enemy flag up, trigger armed, arrow gone.
    EXPECT_FALSE(zone->activeInHierarchy());
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.0f);
    EXPECT_EQ(Shown(), enemyFlag.get());
    EXPECT_NEAR(FlagHeight(), 3.5f, 1e-4f);
    EXPECT_TRUE(volume->enabled());
    EXPECT_FALSE(ArrowRegistered());

    // The next level's completion opens it for a new capture.
    core.player->transform().setPosition(Vector3(0.0f, 0.0f, 40.0f));
    world->StepFrames(2);
    GlobalEventManager::LevelComplete();
    EXPECT_GE(Touch(), 0.0f);
}

TEST_F(FlagCaptureTest, TouchingTheZoneAgainDuringTheCaptureDoesNothing) {
    GlobalEventManager::LevelComplete();
    const float touched = Touch();
    ASSERT_GE(touched, 0.0f);
    // Out and back in during the lowering, and again during the raising.
    for (float at : {0.5f, 2.5f}) {
        StepUntil(touched, at);
        core.player->transform().setPosition(Vector3(0.0f, 0.0f, 40.0f));
        world->StepFrames(5);
        core.player->CanControl(true);
        core.player->transform().setPosition(kZoneCentre);
        world->StepFrames(5);
        EXPECT_FALSE(volume->enabled());
        EXPECT_TRUE(core.player->canControl);  // nobody took the control a second time
    }
    StepUntil(touched, 3.0f);
    EXPECT_NEAR(fill->fillAmount(), 0.75f, 0.01f);  // one capture's pace, not two
    StepUntil(touched, 15.0f);
    EXPECT_EQ(generations.size(), 1u);
}

TEST_F(FlagCaptureTest, ALevelRestartWhileTheZoneIsOpenPutsTheEnemyFlagBack) {
    GlobalEventManager::LevelComplete();
    ASSERT_TRUE(zone->activeInHierarchy());
    // The player dies in front of the open zone: the level is generated again 3 seconds later.
    GlobalEventManager::PlayerDead();
    world->StepSeconds(3.1f);
    ASSERT_EQ(generations.size(), 1u);
    EXPECT_FALSE(zone->activeInHierarchy());
    EXPECT_FALSE(ArrowRegistered());
    EXPECT_EQ(Shown(), enemyFlag.get());
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.0f);
    EXPECT_EQ(cloth->position(), kFlagStart);
    EXPECT_TRUE(volume->enabled());
    EXPECT_EQ(GlobalVar::level, 1);  // already advanced: the generation built the next level

    // A restart while closed changes nothing.
    cloth->setPosition(Vector3(10.0f, 1.0f, 61.0f));
    material->SetTexture("_MainTex", alliedFlag);
    GlobalEventManager::LevelRestart();
    EXPECT_EQ(cloth->position(), Vector3(10.0f, 1.0f, 61.0f));
    EXPECT_EQ(Shown(), alliedFlag.get());
}

TEST_F(FlagCaptureTest, AFlagWithoutItsAlliedTextureStillCompletesTheCapture) {
    flag->flags = {enemyFlag};
    GlobalEventManager::LevelComplete();
    const float touched = Touch();
    ASSERT_GE(touched, 0.0f);
    StepUntil(touched, 9.1f);
    EXPECT_EQ(generations.size(), 1u);
    EXPECT_EQ(Shown(), enemyFlag.get());
}

// The player is not protected during a capture: a shell landing in the zone can kill him there,
// and the level is built again 3 seconds later. That attempt must be left alone: no flag moving
// in it, no win effect, and no next level loaded on top of it when the old capture would have ended.
OUTPOST_PRINT_CASES_BY_NAME()

struct DeathDuringCaptureCase {
    const char* name;
    float deathAt;  // [seconds after the touch]
};

class FlagDeathDuringCaptureTest : public FlagCaptureTest,
                                   public ::testing::WithParamInterface<DeathDuringCaptureCase> {};

TEST_P(FlagDeathDuringCaptureTest, TheLevelBuiltAfterTheDeathIsNotReplacedWhenTheCaptureWouldHaveEnded) {
    const DeathDuringCaptureCase& c = GetParam();
    GlobalEventManager::LevelComplete();
    const float touched = Touch();
    ASSERT_GE(touched, 0.0f);
    StepUntil(touched, c.deathAt);
    GlobalEventManager::PlayerDead();
    const float died = engine::Time::time();

    StepUntil(died, 3.1f);
    ASSERT_EQ(generations.size(), 1u);
    engine::GameObject* attempt = &core.levelManager->levelData->gameObject();
    EXPECT_EQ(GlobalVar::level, 1);  // advanced at the completion: the next level was built

    // Well past the moment the old capture would have loaded a level.
    StepUntil(touched, 12.0f);
    EXPECT_EQ(generations.size(), 1u);
    EXPECT_EQ(&core.levelManager->levelData->gameObject(), attempt);
    EXPECT_FALSE(zone->activeInHierarchy());
    EXPECT_FALSE(ArrowRegistered());
    EXPECT_TRUE(volume->enabled());
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.0f);
    EXPECT_EQ(Shown(), enemyFlag.get());
    EXPECT_FALSE(effect->isPlaying());
    EXPECT_NEAR(FlagHeight(), 3.5f, 1e-4f);  // up, where a finished capture leaves it
    EXPECT_FLOAT_EQ(cloth->position().x, kFlagStart.x);
    EXPECT_FLOAT_EQ(cloth->position().z, kFlagStart.z);

    // This level's own completion gives a whole capture again.
    core.player->transform().setPosition(Vector3(0.0f, 0.0f, 40.0f));
    world->StepFrames(2);
    GlobalEventManager::LevelComplete();
    const float again = Touch();
    ASSERT_GE(again, 0.0f);
    StepUntil(again, 2.0f);
    EXPECT_NEAR(fill->fillAmount(), 0.5f, 0.01f);
    EXPECT_NEAR(FlagHeight(), 0.0f, 0.05f);
    StepUntil(again, 8.9f);
    EXPECT_EQ(generations.size(), 1u);
    StepUntil(again, 9.1f);
    EXPECT_EQ(generations.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Moments, FlagDeathDuringCaptureTest,
                         ::testing::Values(DeathDuringCaptureCase{"WhileTheFlagComesDown", 1.0f},
                                           DeathDuringCaptureCase{"WhileTheAlliedFlagGoesUp", 3.0f},
                                           DeathDuringCaptureCase{"DuringTheWaitAfterTheCapture", 5.5f}),
                         [](const ::testing::TestParamInfo<DeathDuringCaptureCase>& p) {
                             return std::string(p.param.name);
                         });

}  // namespace
}  // namespace outpost
