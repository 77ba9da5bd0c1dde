// The sound started over frames: the mix runs at once, the bank follows a piece a frame (the calm
// loop first, then every sound, then the rest of the music), and a mix started in its place ends
// the old bank's making.
#include <gtest/gtest.h>

#include <cstddef>

#include "core/game_music.h"
#include "core/game_sound.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_mixer.h"
#include "platform/world.h"
#include "session/game_sound_output.h"

namespace outpost {
namespace {

struct Installed {
    std::size_t sounds = 0, music = 0;
};
Installed InstalledNow() {
    Installed n;
    engine::AudioMixer* mixer = engine::Audio::mixer();
    if (!mixer) return n;
    for (std::size_t i = 0; i < kGameSoundCount; ++i)
        if (mixer->clip(SoundIdOf(static_cast<GameSound>(i)))) ++n.sounds;
    for (std::size_t i = 0; i < kGameMusicCount; ++i)
        if (mixer->music().has(MusicIdOf(static_cast<GameMusic>(i)))) ++n.music;
    return n;
}

TEST(GameSoundOutput, TheBankArrivesAPieceAFrameAfterTheMixStarts) {
    engine::World world;
    session::StartGameSoundOverFrames(nullptr);
    ASSERT_TRUE(engine::Audio::running());
    EXPECT_EQ(InstalledNow().sounds + InstalledNow().music, 0u) << "nothing is made before a frame";
    // A sound asked for before its clip is made is not heard, and nothing breaks.
    engine::Audio::PlayFlat(SoundIdOf(GameSound::RifleShot));

    int frames = 0;
    bool baseFirst = false;
    Installed before;
    for (; frames < 2000; ++frames) {
        world.Step(1.0f / 60.0f);
        const Installed now = InstalledNow();
        EXPECT_LE(now.sounds + now.music, before.sounds + before.music + 1) << "at most one piece a frame";
        if (now.sounds == 1 && before.sounds == 0)
            baseFirst = engine::Audio::mixer()->music().has(MusicIdOf(GameMusic::Base));
        before = now;
        if (now.sounds == kGameSoundCount && now.music == kGameMusicCount) break;
    }
    EXPECT_TRUE(baseFirst) << "the calm loop the intro plays comes before the sounds";
    EXPECT_EQ(before.sounds, kGameSoundCount);
    EXPECT_EQ(before.music, kGameMusicCount);
    // Spread out: more frames than pieces (the music takes several), yet within a few seconds.
    EXPECT_GT(frames, static_cast<int>(kGameSoundCount + kGameMusicCount));
    EXPECT_LT(frames, 300);
    engine::Audio::Stop();
}

TEST(GameSoundOutput, AMixStartedInsteadEndsTheOldBanksMaking) {
    engine::World world;
    session::StartGameSoundOverFrames(nullptr);
    for (int i = 0; i < 3; ++i) world.Step(1.0f / 60.0f);
    // Stopped mid-way: the rest of that bank is never made, and the frames go on.
    engine::Audio::Stop();
    for (int i = 0; i < 50; ++i) world.Step(1.0f / 60.0f);
    EXPECT_FALSE(engine::Audio::running());
    // A mix started all at once has its whole bank, and the old bank's making leaves it alone.
    session::StartGameSoundOverFrames(nullptr);
    for (int i = 0; i < 2; ++i) world.Step(1.0f / 60.0f);
    session::StartGameSound(nullptr);
    EXPECT_EQ(InstalledNow().sounds, kGameSoundCount);
    EXPECT_EQ(InstalledNow().music, kGameMusicCount);
    for (int i = 0; i < 300; ++i) world.Step(1.0f / 60.0f);
    EXPECT_EQ(InstalledNow().sounds, kGameSoundCount);
    EXPECT_EQ(InstalledNow().music, kGameMusicCount);
    engine::Audio::Stop();
}

}  // namespace
}  // namespace outpost
