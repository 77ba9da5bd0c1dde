// The player's health: hits, the bar, the 5-second wait and the 50-point heal steps, death and
// the refill of a new level.
#include "player/player_test_support.h"
#include "core/game_haptics.h"
#include "support/sound_recorder.h"

namespace outpost {
namespace {

using testing::EventCounter;
using testing::GameSceneTest;

// Each test builds a scene through the fixture, hits the player with Damage, steps simulated
// frames, and then compares the health number, the flags and the bar. Build has to come first in a
// test, because it creates the scene and sets the health pointer that the checks read. Time passes
// only through Wait, so results don't depend on the speed of the machine. Tests of sound,
// vibration and the death event attach a recorder after Build, so that only what the hits cause is
// counted.
class PlayerHealthTest : public GameSceneTest {
  protected:
    void Build(std::int32_t maxHealth) {
        testing::SceneOptions options;
        options.maxHealth = maxHealth;
        BuildScene(options);
        // The scene is built without a frame having run; this one lets the components start before
        // FullHp is called.
        world->StepFrames(1);
        health = player.health;
        health->FullHp();  // what each level generation does
        // Set to true so that the death test can see it drop to false.
        GlobalVar::BattleStart = true;
    }
    // Frames of 1/60 s until `seconds` after now.
    void Wait(float seconds) { world->StepFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    float Fill() const { return player.healthBar->frontImage->fillAmount(); }
    bool BarShown() const { return player.healthBar->gameObject().activeSelf(); }

    // Not owned: it points into the fixture's world and is null until Build has run.
    PlayerHealth* health = nullptr;
};

TEST_F(PlayerHealthTest, AHitShowsTheBarAndFiveSecondsLaterOneStepFillsIt) {
    Build(100);
    ASSERT_TRUE(health->fullHealth);
    ASSERT_FALSE(BarShown());
    health->Damage(30);
    EXPECT_EQ(health->health, 70);
    EXPECT_TRUE(BarShown());
    EXPECT_NEAR(Fill(), 0.7f, 1e-6f);
    EXPECT_TRUE(health->isRegeneration);

    // Waits round to whole frames: 4.85 s is 291 frames, just short of the 300 in five seconds,
    // and the next 0.3 s adds 18 to pass it.
    Wait(4.85f);
    EXPECT_EQ(health->health, 70);
    EXPECT_FALSE(health->healparticle->isPlaying());
    Wait(0.3f);
    EXPECT_EQ(health->health, 100);  // 70 + 50, capped
    EXPECT_TRUE(health->fullHealth);
    EXPECT_FALSE(BarShown());
    EXPECT_TRUE(health->healparticle->isPlaying());
    Wait(0.05f);
    EXPECT_FALSE(health->isRegeneration);  // the routine ended by itself
}

TEST_F(PlayerHealthTest, HealingComesInFiftyPointStepsEveryHalfSecond) {
    Build(300);
    health->Damage(200);
    ASSERT_EQ(health->health, 100);
    struct Check {
        float at;  // seconds after the hit
        int health;
    };
    float now = 0.0f;
    for (Check c : {Check{4.9f, 100}, Check{5.25f, 150}, Check{5.75f, 200}, Check{6.25f, 250}, Check{6.75f, 300}}) {
        // Only the time since the previous check is stepped. With steps due near 5.0, 5.5, 6.0 and
        // 6.5 s, each later check falls about a quarter second after one, clear of frame rounding.
        Wait(c.at - now);
        now = c.at;
        EXPECT_EQ(health->health, c.health) << "at " << c.at << " s";
        if (c.health < 300) {
            EXPECT_TRUE(BarShown());
            EXPECT_NEAR(Fill(), float(c.health) / 300.0f, 1e-5f);
        }
    }
    EXPECT_TRUE(health->fullHealth);
    EXPECT_FALSE(BarShown());
}

TEST_F(PlayerHealthTest, ASecondHitRestartsTheWait) {
    Build(100);
    health->Damage(30);
    Wait(4.0f);
    health->Damage(10);
    EXPECT_EQ(health->health, 60);
    // Had the first hit's wait survived, it would have ended 1 s after the second hit and healed
    // 60 to 100 by now.
    Wait(4.8f);  // 8.8 s after the first hit, 4.8 after the second
    EXPECT_EQ(health->health, 60);
    Wait(0.5f);
    EXPECT_EQ(health->health, 100);
    EXPECT_FALSE(BarShown());
}

TEST_F(PlayerHealthTest, AHitToExactlyZeroKillsOnce) {
    Build(100);
    EventCounter dead(GlobalEventManager::OnPlayerDead);
    health->Damage(100);
    EXPECT_TRUE(health->isDead);
    EXPECT_EQ(health->health, 0);
    EXPECT_FALSE(GlobalVar::BattleStart);
    EXPECT_EQ(dead.count, 1);
    EXPECT_TRUE(BarShown());
    EXPECT_FLOAT_EQ(Fill(), 0.0f);

    // The fight goes on while the level waits to come back: no second death, health stays 0.
    health->Damage(40);
    EXPECT_EQ(dead.count, 1);
    EXPECT_EQ(health->health, 0);
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
    // Longer than the five-second wait, so a heal left pending by either hit would show.
    Wait(7.0f);
    EXPECT_EQ(health->health, 0);  // no healing while dead
    EXPECT_FALSE(health->isRegeneration);
}

TEST_F(PlayerHealthTest, AHitIsHeardAsAHurtTheFallAsADeathOnceAndHitsOnTheFallenAreSilent) {
    Build(100);
    testing::SoundRecorder sounds;
    health->Damage(30);
    ASSERT_EQ(sounds.requests.size(), 1u);
    EXPECT_EQ(sounds.requests[0].sound, GameSound::PlayerHurt);
    EXPECT_EQ(sounds.requests[0].where, health->transform().position());
    // Drops the hurt sound, so the single request left below must be the fall.
    sounds.Clear();
    health->Damage(70);  // to exactly 0: the fall, not a hurt
    health->Damage(40);
    ASSERT_EQ(sounds.requests.size(), 1u);
    EXPECT_EQ(sounds.requests[0].sound, GameSound::PlayerDeath);
}

TEST_F(PlayerHealthTest, APhoneFeelsAShortPulseForAHitALongOneForTheFallAndNothingForHitsOnTheFallen) {
    Build(100);
    std::vector<int> pulses;
    engine::Vibration::SetHook([&](int ms) { pulses.push_back(ms); });
    health->Damage(30);
    health->Damage(70);
    health->Damage(40);
    // The hook captures the local list by reference, so it's removed before the list goes out of
    // scope.
    engine::Vibration::SetHook({});
    EXPECT_EQ(pulses, (std::vector<int>{kHurtPulseMs, kFallPulseMs}));
    EXPECT_LT(kHurtPulseMs, kFallPulseMs);
}

TEST_F(PlayerHealthTest, AHitBelowZeroAlsoKills) {
    Build(100);
    EventCounter dead(GlobalEventManager::OnPlayerDead);
    // 100 - 250 would be -150; the stored health must stop at 0.
    health->Damage(250);
    EXPECT_TRUE(health->isDead);
    EXPECT_EQ(health->health, 0);
    EXPECT_EQ(dead.count, 1);
}

TEST_F(PlayerHealthTest, TheRefillAfterDeathMakesTheCharacterFull) {
    Build(100);
    health->Damage(100);
    health->Damage(60);  // hits that land after death
    ASSERT_TRUE(health->isDead);
    health->FullHp();
    EXPECT_FALSE(health->isDead);
    EXPECT_EQ(health->health, 100);
    EXPECT_TRUE(health->fullHealth);
    EXPECT_FALSE(BarShown());
    // A new life heals as usual.
    health->Damage(20);
    // The hit leaves 80, and one 50-point step is capped at 100.
    Wait(5.2f);
    EXPECT_EQ(health->health, 100);
}

TEST_F(PlayerHealthTest, HealingIsIgnoredWhileFull) {
    Build(100);
    // Called directly, without a hit or a wait, to reach the full-health case.
    health->Regeneration(50);
    EXPECT_EQ(health->health, 100);
    EXPECT_FALSE(BarShown());
}

}  // namespace
}  // namespace outpost
