// The sound service as the game uses it: where a sound sits for the main camera, requests before
// any mix, the mute toggle kept in the preferences, and a WAV file in step with the frames.
#include "platform/audio/audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/sound_placement.h"
#include "platform/audio/wav_writer.h"
#include "platform/camera/camera.h"
#include "platform/game_object.h"
#include "platform/storage.h"
#include "platform/world.h"
#include "support/test_data_dir.h"
#include "support/case_printing.h"

namespace engine {
namespace {

// The player camera of the game: above and behind, looking down onto the field.
struct CameraScene {
    // The world owns the camera's object, so the camera pointer is good only while this scene
    // lives.
    World world;
    Camera* camera = nullptr;
    CameraScene() {
        GameObject* o = world.CreateGameObject("Main Camera");
        camera = o->AddComponent<Camera>();
        camera->fieldOfView = 62.0f;
        o->transform().setPosition(Vector3(0.0f, 23.0f, -18.0f));
        // The direction is the position negated, so the camera looks exactly at the origin, about
        // 29.2 units away. The AtThePlayer case relies on this for its centred pan.
        o->transform().setRotation(LookRotation(Vector3(0.0f, -23.0f, 18.0f)));
    }
};

OUTPOST_PRINT_CASES_BY_NAME()

struct PlaceCase {
    // Also becomes the end of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    Vector3 where;
    float pan;      // expected, within 0.1
    float minGain;  // expected range
    float maxGain;
};

class SoundPlacing : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(SoundPlacing, LeftToRightByTheScreenAndQuieterWithDistance) {
    CameraScene scene;
    const AudioSettings settings;
    const PlaceCase& c = GetParam();
    const SoundPlacement p = PlaceSound(settings, scene.camera, c.where, 720.0f, 1280.0f);
    EXPECT_NEAR(p.pan, c.pan, 0.1f);
    EXPECT_GE(p.gain, c.minGain);
    EXPECT_LE(p.gain, c.maxGain);
}

// At the player's depth half the screen is about 9.9 units wide, so x = 6 lies 0.61 of the way to
// the edge and is expected at 0.45. Points beyond an edge are expected at 0.75, short of a fully
// one-sided pan. The point behind the camera is 22 units from it, nearer than the player at 29.2,
// yet must be quieter: distance from the camera alone cannot give these gains.
INSTANTIATE_TEST_SUITE_P(Field, SoundPlacing,
                         ::testing::Values(PlaceCase{"AtThePlayer", {0, 0, 0}, 0.0f, 0.99f, 1.0f},
                                           PlaceCase{"LeftOfThePlayer", {-6, 0, 0}, -0.45f, 0.95f, 1.0f},
                                           PlaceCase{"RightOfThePlayer", {6, 0, 0}, 0.45f, 0.95f, 1.0f},
                                           PlaceCase{"AtTheScreensRightEdge", {18, 0, 8}, 0.75f, 0.4f, 0.7f},
                                           PlaceCase{"TheEnemyLineAhead", {0, 0, 45}, 0.0f, 0.35f, 0.7f},
                                           PlaceCase{"FarOutOfViewToTheLeft", {-80, 0, 0}, -0.75f, 0.0f, 0.12f},
                                           PlaceCase{"BehindTheCamera", {0, 23, -40}, 0.0f, 0.2f, 0.45f}),
                         [](const ::testing::TestParamInfo<PlaceCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(SoundPlacing, WithoutACameraEverythingIsCentredAtFullVolume) {
    // Seen by the scene's camera this point would lie far off to the right; with a null camera the
    // position must not count at all.
    const SoundPlacement p = PlaceSound(AudioSettings{}, nullptr, Vector3(100.0f, 0.0f, 0.0f), 720.0f, 1280.0f);
    EXPECT_EQ(p.pan, 0.0f);
    EXPECT_EQ(p.gain, 1.0f);
}

// A tenth of a second at 48000 Hz and half of full scale. It outlasts one 60 Hz frame of 800
// samples, so a voice started in a step is still sounding when it is checked.
SoundClip Beep(bool positional = true) {
    SoundClip c;
    c.settings.positional = positional;
    for (int i = 0; i < 4800; ++i) c.samples.push_back(0.5f * std::sin(6.2831853f * 440.0f * i / 48000.0f));
    return c;
}

class AudioService : public ::testing::Test {
  protected:
    // Audio is static and outlives each test. The observer may hold references to the test's
    // locals, which are gone by now, so it has to be removed before anything else asks for a
    // sound.
    void TearDown() override {
        Audio::SetObserver(nullptr);
        Audio::Stop();
    }
    // As a member it lasts until after TearDown; the mute test finds prefs.txt under its path.
    outpost::testing::TestDataDir data{"outpost-audio"};
};

TEST_F(AudioService, RequestsBeforeAnyMixAreSeenButCostNothing) {
    std::vector<SoundId> seen;
    Audio::SetObserver([&](SoundId id, Vector3, bool) { seen.push_back(id); });
    EXPECT_FALSE(Audio::running());
    Audio::Play(3, Vector3(1.0f));
    Audio::PlayFlat(4);
    // With no mix started, ending the frame must still be harmless.
    Audio::EndFrame(1.0f / 60.0f);
    EXPECT_EQ(seen, (std::vector<SoundId>{3, 4}));
}

TEST_F(AudioService, ASoundAskedDuringAFrameStartsAtThatFramesEndInTheWorldsStep) {
    CameraScene scene;
    Audio::Start(AudioSettings{}, nullptr);
    ASSERT_TRUE(Audio::SetClip(1, Beep()));
    Audio::Play(1, Vector3(-6.0f, 0.0f, 0.0f));
    // Play only queues the request. The voice appears when the world's step ends the frame,
    // without the test calling EndFrame itself.
    EXPECT_EQ(Audio::mixer()->activeVoices(), 0);
    scene.world.Step(1.0f / 60.0f);
    EXPECT_EQ(Audio::mixer()->activeVoices(), 1);
    // Placed to the left: the left speaker is louder.
    std::vector<std::int16_t> out(2 * 800);
    // The test pulls the samples itself: 800 frames are one 60th of a second, left and right
    // interleaved.
    Audio::mixer()->Render(out.data(), 800);
    int left = 0, right = 0;
    for (int i = 0; i < 800; ++i) {
        left = std::max(left, std::abs(static_cast<int>(out[2 * i])));
        right = std::max(right, std::abs(static_cast<int>(out[2 * i + 1])));
    }
    EXPECT_GT(left, right);
}

TEST_F(AudioService, SoundsTooFarToMatterTakeNoVoice) {
    CameraScene scene;
    Audio::Start(AudioSettings{}, nullptr);
    Audio::SetClip(1, Beep());
    // Differs from clip 1 only in not being positional, so the different outcome at the same spot
    // comes from that flag.
    Audio::SetClip(2, Beep(false));
    Audio::Play(1, Vector3(0.0f, 0.0f, 2000.0f));
    Audio::Play(2, Vector3(0.0f, 0.0f, 2000.0f));  // not placed: heard wherever it is asked from
    scene.world.Step(1.0f / 60.0f);
    EXPECT_EQ(Audio::mixer()->voicesOf(1), 0);
    EXPECT_EQ(Audio::mixer()->voicesOf(2), 1);
}

TEST_F(AudioService, TheMuteToggleIsKeptInThePreferencesAndReadAtTheNextStart) {
    EXPECT_FALSE(Audio::muted());
    Audio::Start(AudioSettings{}, nullptr);
    Audio::ToggleMuted();
    EXPECT_TRUE(Audio::muted());
    EXPECT_TRUE(Audio::mixer()->muted());
    EXPECT_EQ(PlayerPrefs::GetInt(Audio::MutedPreference), 1);
    std::string prefs;
    // Read before Stop, so the toggle itself has to write the file, not the shutdown.
    ASSERT_TRUE(Storage::ReadTextFile((data.path() / "prefs.txt").string(), prefs));
    EXPECT_NE(prefs.find("SoundMuted=1"), std::string::npos) << prefs;

    Audio::Stop();
    // Drops the values held in memory, so the second Start can only learn of the mute from the
    // file.
    PlayerPrefs::Reload();  // as a new run would read the file
    Audio::Start(AudioSettings{}, nullptr);
    EXPECT_TRUE(Audio::mixer()->muted());
    Audio::ToggleMuted();
    EXPECT_FALSE(Audio::muted());
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(PlayerPrefs::GetInt(Audio::MutedPreference, -1), 0);
}

struct FramePace {
    const char* name;
    std::vector<float> frames;  // [s] repeated for a whole second or so
};

class WavOutputPace : public ::testing::TestWithParam<FramePace> {};

TEST_P(WavOutputPace, TheFileHoldsExactlyTheRunsLength) {
    outpost::testing::TestDataDir data("outpost-wav");
    const std::string path = (data.path() / "mix.wav").string();
    std::string error;
    auto out = WavFileOutput::Create(path, 48000, &error);
    ASSERT_TRUE(out) << error;
    AudioMixer mixer;
    double seconds = 0.0;
    for (int i = 0; i < 240; ++i) {
        const float dt = GetParam().frames[static_cast<std::size_t>(i) % GetParam().frames.size()];
        // Summed in double and rounded once, at the end. At 144 Hz a frame is 333.33 samples;
        // cutting each one to 333 would lose 80 over the 240 frames, so the output has to carry
        // the fraction from one Pump to the next.
        seconds += dt;
        out->Pump(mixer, dt);
    }
    ASSERT_TRUE(out->Close(&error)) << error;
    WavData wav;
    ASSERT_TRUE(ReadWav(path, wav, &error)) << error;
    EXPECT_EQ(wav.sampleRate, 48000);
    EXPECT_EQ(wav.channels, 2);
    // The samples are interleaved, so half their number is the length in frames.
    EXPECT_EQ(static_cast<long long>(wav.samples.size() / 2), std::llround(seconds * 48000.0));
}

// Hitches has frames of a third of a second, 16000 samples that a single Pump must deliver.
INSTANTIATE_TEST_SUITE_P(Frames, WavOutputPace,
                         ::testing::Values(FramePace{"Headless60", {1.0f / 60.0f}},
                                           FramePace{"Screen144", {1.0f / 144.0f}},
                                           FramePace{"Jitter", {0.012f, 0.021f, 0.0167f, 0.033f, 0.009f}},
                                           FramePace{"Hitches", {1.0f / 60.0f, 1.0f / 3.0f, 1.0f / 120.0f}}),
                         [](const ::testing::TestParamInfo<FramePace>& param) {
                             return std::string(param.param.name);
                         });

TEST(WavWriter, WritesWhatItIsGivenAndSaysWhyItCannotWrite) {
    outpost::testing::TestDataDir data("outpost-wav");
    const std::string path = (data.path() / "t.wav").string();
    std::string error;
    {
        WavWriter w;
        ASSERT_TRUE(w.Open(path, 22050, 2, &error)) << error;
        // Both ends of the 16-bit range and the values around zero, to show that nothing is
        // scaled, clamped or swapped on the way.
        const std::vector<std::int16_t> samples{0, 1, -1, 32767, -32768, 1234};
        // The count is in frames, not values: 3 frames of 2 channels are the 6 samples above.
        ASSERT_TRUE(w.Write(samples.data(), 3));
        ASSERT_TRUE(w.Close(&error)) << error;
    }
    WavData wav;
    ASSERT_TRUE(ReadWav(path, wav, &error)) << error;
    EXPECT_EQ(wav.sampleRate, 22050);
    EXPECT_EQ(wav.bitsPerSample, 16);
    EXPECT_EQ(wav.samples, (std::vector<std::int16_t>{0, 1, -1, 32767, -32768, 1234}));

    WavWriter bad;
    EXPECT_FALSE(bad.Open((data.path() / "no-such-folder" / "t.wav").string(), 48000, 2, &error));
    // The message must name the path that failed, not just report a failure.
    EXPECT_NE(error.find("no-such-folder"), std::string::npos) << error;
    EXPECT_FALSE(ReadWav((data.path() / "missing.wav").string(), wav, &error));
}

}  // namespace
}  // namespace engine
