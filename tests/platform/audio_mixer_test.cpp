// The mixer: a start is heard from the next rendered sample, placed between the speakers; a busy
// frame does not stack into noise (one start per clip and frame, a voice limit per clip and in
// all, priorities deciding who is heard); the mix never clips; muting ramps it away.
#include "platform/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>
#include <ostream>

namespace engine {
namespace {

constexpr SoundId kA = 1, kB = 2, kC = 3;

// A steady tone at full scale, so that levels are easy to read.
SoundClip Tone(float seconds, SoundSettings settings = {}, float amplitude = 1.0f, float hz = 440.0f) {
    SoundClip c;
    c.settings = settings;
    const int n = static_cast<int>(seconds * 48000.0f);
    for (int i = 0; i < n; ++i) c.samples.push_back(amplitude * std::sin(6.2831853f * hz * i / 48000.0f));
    return c;
}

struct Mix {
    std::vector<std::int16_t> samples;  // interleaved
    int Peak(int channel, int from = 0, int to = -1) const {
        const int frames = static_cast<int>(samples.size() / 2);
        if (to < 0 || to > frames) to = frames;
        int peak = 0;
        for (int i = from; i < to; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[2 * i + channel])));
        return peak;
    }
};

Mix Render(AudioMixer& mixer, int frames) {
    Mix m;
    m.samples.resize(static_cast<std::size_t>(2 * frames));
    mixer.Render(m.samples.data(), frames);
    return m;
}

AudioSettings Plain() {
    AudioSettings s;
    s.masterGain = 1.0f;
    s.limiterCeiling = 0.99f;
    return s;
}

TEST(AudioMixer, AStartIsHeardFromTheFirstSampleAfterItsFrameAndNotBefore) {
    AudioMixer mixer(Plain());
    ASSERT_TRUE(mixer.SetClip(kA, Tone(0.1f, {}, 0.5f)));
    mixer.Request(kA, 1.0f, 0.0f);
    // Asked, not yet committed: the frame has not ended, nothing sounds.
    EXPECT_EQ(Render(mixer, 800).Peak(0), 0);
    mixer.Commit();
    const Mix m = Render(mixer, 800);
    EXPECT_GT(m.Peak(0, 0, 40), 1000);  // 440 Hz: its first crest lies within the first 28 samples
    // The clip is 0.1 s long: after 4800 samples the voice is gone.
    Render(mixer, 4800);
    EXPECT_EQ(mixer.activeVoices(), 0);
    EXPECT_EQ(Render(mixer, 800).Peak(0), 0);
}

struct PanCase {
    float pan;
    double leftShare;  // of the power, left
};
void PrintTo(const PanCase& c, std::ostream* os) { *os << "pan " << c.pan; }

class AudioMixerPan : public ::testing::TestWithParam<PanCase> {};

TEST_P(AudioMixerPan, PanSharesThePowerBetweenTheSpeakers) {
    AudioMixer mixer(Plain());
    mixer.SetClip(kA, Tone(0.1f, {}, 0.5f));
    mixer.Request(kA, 1.0f, GetParam().pan);
    mixer.Commit();
    const Mix m = Render(mixer, 2400);
    const double l = m.Peak(0), r = m.Peak(1);
    ASSERT_GT(l * l + r * r, 0.0);
    EXPECT_NEAR(l * l / (l * l + r * r), GetParam().leftShare, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Sides, AudioMixerPan,
                         ::testing::Values(PanCase{-1.0f, 1.0}, PanCase{-0.5f, 0.8536}, PanCase{0.0f, 0.5},
                                           PanCase{0.5f, 0.1464}, PanCase{1.0f, 0.0}));

TEST(AudioMixer, ManyStartsOfOneClipInOneFrameAreHeardAsOneALittleLouder) {
    AudioMixer single(Plain()), crowd(Plain());
    for (AudioMixer* m : {&single, &crowd}) m->SetClip(kA, Tone(0.2f, {}, 0.3f));
    single.Request(kA, 0.5f, 0.0f);
    for (int i = 0; i < 40; ++i) crowd.Request(kA, 0.5f, i % 2 ? -1.0f : 1.0f);
    single.Commit();
    crowd.Commit();
    EXPECT_EQ(crowd.voicesOf(kA), 1);
    EXPECT_EQ(crowd.stats().merged, 39u);
    const int alone = Render(single, 2400).Peak(0), forty = Render(crowd, 2400).Peak(0);
    // Forty rifles at once are louder than one, but not forty times louder.
    EXPECT_GT(forty, alone);
    EXPECT_LE(forty, alone * 17 / 10);
}

TEST(AudioMixer, AClipNeverHasMoreThanItsVoicesAndANewStartTakesOverTheOldest) {
    SoundSettings s;
    s.maxInstances = 3;
    AudioMixer mixer(Plain());
    mixer.SetClip(kA, Tone(1.0f, s, 0.1f));
    for (int frame = 0; frame < 10; ++frame) {
        mixer.Request(kA, 1.0f, 0.0f);
        mixer.Commit();
        Render(mixer, 800);
        EXPECT_LE(mixer.voicesOf(kA), 3) << "frame " << frame;
    }
    EXPECT_EQ(mixer.stats().started, 10u);
    EXPECT_EQ(mixer.stats().stolen, 7u);
}

class AudioMixerPriority : public ::testing::Test {
  protected:
    AudioMixer Mixer(int voices) {
        AudioSettings settings = Plain();
        settings.maxVoices = voices;
        AudioMixer mixer(settings);
        mixer.SetClip(kA, Tone(1.0f, Claim(10), 0.05f));
        mixer.SetClip(kB, Tone(1.0f, Claim(60), 0.05f));
        mixer.SetClip(kC, Tone(1.0f, Claim(90), 0.05f));
        return mixer;
    }
    static SoundSettings Claim(int priority) {
        SoundSettings s;
        s.priority = priority;
        s.maxInstances = 8;
        return s;
    }
    static void Frames(AudioMixer& mixer, SoundId id, int frames) {
        for (int i = 0; i < frames; ++i) {
            mixer.Request(id, 1.0f, 0.0f);
            mixer.Commit();
        }
    }
};

TEST_F(AudioMixerPriority, AHigherPriorityTakesTheVoiceOfTheLowest) {
    AudioMixer mixer = Mixer(4);
    Frames(mixer, kA, 6);  // six frames of shots, four voices
    EXPECT_EQ(mixer.voicesOf(kA), 4);
    Frames(mixer, kB, 1);
    EXPECT_EQ(mixer.voicesOf(kB), 1);
    EXPECT_EQ(mixer.voicesOf(kA), 3);
    EXPECT_EQ(mixer.activeVoices(), 4);
}

TEST_F(AudioMixerPriority, ALowerStartIsNotHeardWhenEveryVoiceIsAboveIt) {
    AudioMixer mixer = Mixer(4);
    Frames(mixer, kC, 4);
    Frames(mixer, kA, 1);
    EXPECT_EQ(mixer.voicesOf(kA), 0);
    EXPECT_EQ(mixer.voicesOf(kC), 4);
    EXPECT_EQ(mixer.stats().dropped, 1u);
}

TEST_F(AudioMixerPriority, InAFrameWithMoreStartsThanVoicesTheHighestGoFirstWhateverTheOrderAsked) {
    AudioMixer mixer = Mixer(2);
    mixer.Request(kA, 1.0f, 0.0f);
    mixer.Request(kB, 1.0f, 0.0f);
    mixer.Request(kC, 1.0f, 0.0f);
    mixer.Commit();
    EXPECT_EQ(mixer.voicesOf(kC), 1);
    EXPECT_EQ(mixer.voicesOf(kB), 1);
    EXPECT_EQ(mixer.voicesOf(kA), 0);
}

TEST(AudioMixer, AFullScaleCrowdNeverClipsAndTheLimiterLetsGoAfterwards) {
    AudioSettings settings;  // the game's own: master gain and ceiling as shipped
    AudioMixer mixer(settings);
    SoundSettings loud;
    loud.maxInstances = 30;
    loud.gain = 1.0f;
    mixer.SetClip(kA, Tone(0.3f, loud, 1.0f, 97.0f));
    SoundSettings quiet;
    mixer.SetClip(kB, Tone(2.0f, quiet, 0.05f, 440.0f));
    int peak = 0;
    for (int frame = 0; frame < 24; ++frame) {
        mixer.Request(kA, 1.0f, frame % 3 - 1.0f);
        mixer.Commit();
        peak = std::max(peak, Render(mixer, 800).Peak(0));
    }
    EXPECT_LE(peak, static_cast<int>(settings.limiterCeiling * 32767.0f) + 1);
    EXPECT_LE(mixer.stats().peak, static_cast<int>(settings.limiterCeiling * 32767.0f) + 1);
    // A second after the crowd, a quiet tone comes through at its own level again.
    Render(mixer, 48000);
    mixer.Request(kB, 1.0f, 0.0f);
    mixer.Commit();
    const int expected = static_cast<int>(0.05f * settings.masterGain * std::cos(3.14159265f / 4) * 32767.0f);
    EXPECT_NEAR(Render(mixer, 4800).Peak(0, 2400), expected, expected / 20 + 2);
}

TEST(AudioMixer, MutingRampsTheMixAwayAndUnmutingBringsItBack) {
    AudioMixer mixer(Plain());
    mixer.SetClip(kA, Tone(2.0f, {}, 0.5f));
    mixer.Request(kA, 1.0f, 0.0f);
    mixer.Commit();
    EXPECT_GT(Render(mixer, 800).Peak(0), 5000);
    mixer.SetMuted(true);
    const Mix fading = Render(mixer, 2400);
    EXPECT_GT(fading.Peak(0, 0, 100), 0);     // a ramp, not a click
    EXPECT_EQ(fading.Peak(0, 960, 2400), 0);  // silent after 20 ms
    // The voice plays on unheard; unmuting brings back what is still playing.
    mixer.SetMuted(false);
    EXPECT_GT(Render(mixer, 2400).Peak(0, 1200), 5000);
    EXPECT_EQ(mixer.activeVoices(), 1);
}

TEST(AudioMixer, RequestsForUnknownOrSilentClipsAreDroppedQuietly) {
    AudioMixer mixer(Plain());
    mixer.Request(kA, 1.0f, 0.0f);            // no clip installed
    mixer.Request(kMaxSoundIds, 1.0f, 0.0f);  // past the id range
    mixer.Request(kB, 0.0f, 0.0f);            // inaudible
    mixer.Commit();
    EXPECT_EQ(mixer.activeVoices(), 0);
    EXPECT_EQ(mixer.stats().dropped, 3u);
    EXPECT_FALSE(mixer.SetClip(kMaxSoundIds, Tone(0.1f)));
    EXPECT_EQ(Render(mixer, 800).Peak(0), 0);
}

TEST(AudioMixer, ReplacingAClipWhileItPlaysStopsTheOldVoice) {
    AudioMixer mixer(Plain());
    mixer.SetClip(kA, Tone(1.0f, {}, 0.5f));
    mixer.Request(kA, 1.0f, 0.0f);
    mixer.Commit();
    Render(mixer, 800);
    mixer.SetClip(kA, Tone(0.1f, {}, 0.2f));
    EXPECT_EQ(mixer.activeVoices(), 0);
    EXPECT_EQ(Render(mixer, 800).Peak(0), 0);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Under a cue the battle's bed goes down by the duck's depth within its attack, stays down for its
// hold and comes back up after its release; sounds of neither kind are left alone.
TEST(AudioMixer, ACueDucksTheBedForAMomentAndLeavesOtherSoundsAlone) {
    AudioSettings settings;
    settings.masterGain = 0.5f;  // well under the limiter
    SoundSettings bed;
    bed.bed = true;
    SoundSettings cue;
    cue.cue = true;
    for (const SoundId under : {kA, kC}) {
        SCOPED_TRACE(under == kA ? "bed" : "neither");
        AudioMixer m(settings);
        m.SetClip(kA, Tone(2.0f, bed, 0.5f, 220.0f));
        m.SetClip(kB, Tone(0.05f, cue, 0.001f, 880.0f));  // a faint cue: what is heard is the bed
        m.SetClip(kC, Tone(2.0f, {}, 0.5f, 220.0f));
        m.Request(under, 1.0f, 0.0f);
        m.Commit();
        const int before = Render(m, 4800).Peak(0);
        m.Request(kB, 1.0f, 0.0f);
        m.Commit();
        const Mix during = Render(m, 9600);             // 200 ms
        const int ducked = during.Peak(0, 2400, 9600);  // from 50 ms in: after the attack
        Render(m, 14400);                               // 300 ms: past the hold and the release
        const int after = Render(m, 4800).Peak(0);
        if (under == kA) {
            EXPECT_NEAR(static_cast<double>(ducked) / before, settings.duckGain, 0.03);
            EXPECT_NEAR(m.duckGain(), 1.0f, 1e-4f);
        } else {
            EXPECT_NEAR(static_cast<double>(ducked) / before, 1.0, 0.02);
        }
        EXPECT_NEAR(static_cast<double>(after) / before, 1.0, 0.02);
    }
}

}  // namespace
}  // namespace engine
