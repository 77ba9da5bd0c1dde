// The music's own player: loops that repeat without a seam, a crossfade from one loop to the next
// with the power held, a sting over a loop that steps back, and volumes that ramp.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/music_player.h"

namespace engine {
namespace {

// Renders short constant-valued pieces and checks single samples, so every expected level can be
// worked out by hand. A piece is stored with SetPiece, started with PlayLoop or PlaySting, and
// only moves on as samples are rendered. Each check therefore reads a sample late enough for the
// fade or duck to have finished, or early enough to catch it under way.
constexpr int kRate = 1000;  // small numbers: one sample a millisecond

std::vector<float> Constant(float value, int samples) {
    return std::vector<float>(static_cast<std::size_t>(samples), value);
}

std::vector<float> Render(MusicPlayer& player, int samples) {
    std::vector<float> left(static_cast<std::size_t>(samples), 0.0f), right = left;
    player.Render(left.data(), right.data(), samples, 1.0f);
    return left;
}

TEST(MusicPlayer, ALoopRepeatsAndACrossfadeHandsOverWithThePowerHeld) {
    MusicSettings settings;
    settings.crossfadeSeconds = 0.1f;  // 100 samples
    MusicPlayer player(kRate, settings);
    ASSERT_TRUE(player.SetPiece(0, Constant(0.5f, 30), true));
    ASSERT_TRUE(player.SetPiece(1, Constant(-0.5f, 30), true));
    EXPECT_FALSE(player.SetPiece(kMaxMusicIds, {}, true));

    player.PlayLoop(0);
    std::vector<float> a = Render(player, 200);
    // Sample 150 lies past the 100-sample fade and starts the sixth pass over the 30-sample piece.
    EXPECT_NEAR(a[150], 0.5f, 1e-4f) << "faded in, looping past its 30 samples";
    EXPECT_LT(a[10], 0.2f) << "fading in, not a jump";

    player.PlayLoop(1);
    player.PlayLoop(1);  // asked every frame: no restart
    std::vector<float> b = Render(player, 200);
    // The loops have opposite signs, so with the power held the mix passes from 0.5 to -0.5
    // without leaving that range.
    for (float x : b) EXPECT_LE(std::fabs(x), 0.5f + 1e-4f);
    EXPECT_NEAR(b[199], -0.5f, 1e-4f);
    EXPECT_EQ(player.loop(), 1);

    player.PlayLoop(kNoMusic);
    std::vector<float> c = Render(player, 200);
    EXPECT_EQ(c[199], 0.0f);
}

TEST(MusicPlayer, AStingPlaysOnceOverTheLoopWhichStepsBack) {
    MusicSettings settings;
    settings.crossfadeSeconds = 0.01f;
    settings.duckSeconds = 0.01f;
    settings.stingDuck = 0.25f;
    MusicPlayer player(kRate, settings);
    player.SetPiece(0, Constant(0.4f, 50), true);
    player.SetPiece(2, Constant(0.2f, 100), false);
    player.PlayLoop(0);
    Render(player, 50);
    player.PlaySting(2);
    EXPECT_TRUE(player.stingPlaying());
    std::vector<float> during = Render(player, 100);
    // By sample 80 the 10-sample duck is complete and the 100-sample sting still sounds: 0.4 *
    // 0.25 + 0.2 = 0.3.
    EXPECT_NEAR(during[80], 0.4f * 0.25f + 0.2f, 1e-3f);
    std::vector<float> after = Render(player, 100);
    EXPECT_FALSE(player.stingPlaying());
    EXPECT_NEAR(after[99], 0.4f, 1e-3f) << "the loop comes back once the sting is over";
}

TEST(AudioMixer, TheMusicHasItsOwnVolumeBesideTheEffects) {
    AudioSettings settings;
    settings.sampleRate = kRate;
    settings.music.crossfadeSeconds = 0.001f;
    AudioMixer mixer(settings);
    mixer.music().SetPiece(0, Constant(0.5f, 100), true);
    SoundClip clip;
    // One second of sound, long enough to outlast both 200-sample renders that follow its request.
    clip.samples = Constant(0.5f, 1000);
    clip.settings.positional = false;
    mixer.SetClip(0, clip);
    mixer.SetEffectsVolume(0.0f);
    mixer.music().PlayLoop(0);
    std::vector<std::int16_t> out(2 * 200);
    mixer.Render(out.data(), 200);
    // The output interleaves left and right, so index 2 * 150 is the left sample of frame 150.
    EXPECT_GT(out[2 * 150], 1000) << "music heard with the effects at 0";
    mixer.SetMusicVolume(0.0f);
    mixer.Request(0, 1.0f, 0.0f);
    mixer.Commit();
    mixer.Render(out.data(), 200);
    EXPECT_EQ(out[2 * 199], 0) << "both at 0: silence, though a sound and the music play";
    mixer.SetEffectsVolume(1.0f);
    mixer.Render(out.data(), 200);
    // The clip was not requested again: it ran on while silent. The music's volume is still 0, so
    // this is the effects alone.
    EXPECT_GT(out[2 * 199], 1000) << "the effects come back alone";
}

}  // namespace
}  // namespace engine
