// The executable's --audio-out: a headless run writes its whole mix as a 16-bit WAV, in step with
// its frames, audible through most of a battle, with many distinct onsets and never a clipped
// sample; the mute key silences it from its frame on and the choice is kept for the next run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/wav_writer.h"
#include "support/game_run.h"
#include "support/test_data_dir.h"

namespace outpost {
namespace {

using testing::CombinedRun;
using testing::HashOf;
using testing::RunCombined;

// The mix cut into windows of 50 ms: loudness of each (root mean square over both channels).
struct Loudness {
    static constexpr int kWindow = 2400;
    std::vector<double> rms;
    int peak = 0;
    explicit Loudness(const engine::WavData& wav) {
        const std::size_t frames = wav.samples.size() / 2;
        for (std::size_t w = 0; w + kWindow <= frames; w += kWindow) {
            double sum = 0.0;
            for (std::size_t i = 2 * w; i < 2 * (w + kWindow); ++i) {
                const double x = wav.samples[i];
                sum += x * x;
                peak = std::max(peak, std::abs(static_cast<int>(wav.samples[i])));
            }
            rms.push_back(std::sqrt(sum / (2.0 * kWindow)));
        }
    }
    // Share of windows louder than about -50 dBFS.
    double AudibleShare(std::size_t from = 0, std::size_t to = SIZE_MAX) const {
        to = std::min(to, rms.size());
        if (to <= from) return 0.0;
        std::size_t n = 0;
        for (std::size_t i = from; i < to; ++i) n += rms[i] > 100.0 ? 1 : 0;
        return static_cast<double>(n) / static_cast<double>(to - from);
    }
    // Windows at least twice as loud as the one before and louder than about -44 dBFS.
    int Onsets() const {
        int n = 0;
        for (std::size_t i = 1; i < rms.size(); ++i)
            if (rms[i] > 200.0 && rms[i] > 2.0 * std::max(rms[i - 1], 50.0)) ++n;
        return n;
    }
    double Peak(std::size_t from, std::size_t to) const {
        double p = 0.0;
        for (std::size_t i = from; i < std::min(to, rms.size()); ++i) p = std::max(p, rms[i]);
        return p;
    }
};

class AudioOut : public ::testing::Test {
  protected:
    engine::WavData Read(const std::string& path) {
        engine::WavData wav;
        std::string error;
        EXPECT_TRUE(engine::ReadWav(path, wav, &error)) << error;
        return wav;
    }
    std::string Path(const std::string& name) const { return (dir.path() / name).string(); }
    testing::TestDataDir dir{"outpost-audio-out"};
};

TEST_F(AudioOut, AMinuteOfAutoplayIsAMinuteOfAudibleUnclippedBattle) {
    const CombinedRun run = RunCombined("--headless --autoplay --seconds 60 --seed 1 --audio-out '" + Path("a.wav") +
                                        "' --data-dir '" + Path("data-a") + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const engine::WavData wav = Read(Path("a.wav"));
    EXPECT_EQ(wav.sampleRate, 48000);
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.bitsPerSample, 16);
    EXPECT_EQ(wav.samples.size(), 2u * 60u * 48000u);  // 3600 frames of exactly 800 samples

    const Loudness loud(wav);
    EXPECT_GT(loud.AudibleShare(), 0.8);
    EXPECT_GE(loud.Onsets(), 36);
    // Never clipped: the limiter holds every peak below full scale.
    EXPECT_LT(loud.peak, 32000);
    EXPECT_GT(loud.peak, 8000);

    // The sound never changes the run.
    const CombinedRun silent =
        RunCombined("--headless --autoplay --seconds 60 --seed 1 --data-dir '" + Path("data-b") + "'");
    ASSERT_EQ(silent.exitCode, 0) << silent.output;
    EXPECT_EQ(HashOf(run.output), HashOf(silent.output));
    EXPECT_FALSE(HashOf(run.output).empty()) << run.output;
}

TEST_F(AudioOut, TheMuteKeySilencesTheMixFromItsFrameAndTheNextRunStartsMuted) {
    const std::string timeline = Path("mute.json");
    std::ofstream(timeline) << R"({"timeline": [{"time": 0, "axes": {"Horizontal": 0, "Vertical": 0}},
                                                {"time": 20, "keys": ["M"]}]})";
    const std::string data = " --data-dir '" + Path("data") + "'";
    CombinedRun run = RunCombined("--headless --seconds 30 --seed 1 --input '" + timeline + "' --audio-out '" +
                                  Path("m.wav") + "'" + data);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    Loudness first(Read(Path("m.wav")));
    ASSERT_EQ(first.rms.size(), 600u);
    EXPECT_GT(first.AudibleShare(120, 400), 0.8);  // the battle before the key
    EXPECT_EQ(first.Peak(401, 600), 0.0);          // 20 ms of ramp, then nothing at all
    std::string prefs;
    std::ifstream(Path("data/prefs.txt")) >> prefs;
    EXPECT_NE(prefs.find("SoundMuted=1"), std::string::npos) << prefs;

    // Kept: the next run is silent from its first frame; M brings the sound back.
    std::ofstream(timeline) << R"({"timeline": [{"time": 10, "keys": ["M"]}]})";
    run = RunCombined("--headless --seconds 30 --seed 1 --input '" + timeline + "' --audio-out '" + Path("n.wav") +
                      "'" + data);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    Loudness second(Read(Path("n.wav")));
    EXPECT_EQ(second.Peak(0, 199), 0.0);  // the key's own frame ends at 10 s
    EXPECT_GT(second.AudibleShare(210, 600), 0.8);
}

TEST_F(AudioOut, AFileThatCannotBeWrittenOrAMixWithoutAHeadlessRunIsRefused) {
    const CombinedRun bad = RunCombined("--headless --seconds 1 --audio-out '" + Path("no/such/folder/a.wav") +
                                        "' --data-dir '" + Path("data") + "'");
    EXPECT_EQ(bad.exitCode, 2) << bad.output;
    EXPECT_NE(bad.output.find("--audio-out: cannot write '" + Path("no/such/folder/a.wav") + "'"), std::string::npos)
        << bad.output;
    const CombinedRun window = RunCombined("--seconds 1 --audio-out '" + Path("w.wav") + "'");
    EXPECT_EQ(window.exitCode, 2);
    EXPECT_NE(window.output.find("--audio-out needs --headless"), std::string::npos) << window.output;
    const CombinedRun empty = RunCombined("--headless --seconds 1 --audio-out=");
    EXPECT_EQ(empty.exitCode, 2);
    EXPECT_NE(empty.output.find("--audio-out needs a file name"), std::string::npos) << empty.output;
}

// The music rides on the same mix: heard alone when the effects are at 0, gone when the music is
// at 0, under the effects when both play, and never a change to the run.
TEST_F(AudioOut, MusicIsHeardWithTheEffectsAtZeroSilentAtZeroAndUnderTheEffects) {
    struct Volumes {
        const char* name;
        int effects, music;
    };
    const Volumes cases[] = {{"music", 0, 100}, {"effects", 100, 0}, {"none", 0, 0}, {"both", 100, 100}};
    std::vector<Loudness> mixes;
    std::vector<std::string> hashes;
    for (const Volumes& v : cases) {
        SCOPED_TRACE(v.name);
        const std::string data = Path(std::string("data-") + v.name);
        std::filesystem::create_directories(data);
        std::ofstream(data + "/prefs.txt") << "EffectsVolume=" << v.effects << "\nMusicVolume=" << v.music << "\n";
        const CombinedRun run = RunCombined("--headless --autoplay --seconds 40 --seed 2 --audio-out '" +
                                            Path(std::string(v.name) + ".wav") + "' --data-dir '" + data + "'");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        mixes.emplace_back(Read(Path(std::string(v.name) + ".wav")));
        hashes.push_back(HashOf(run.output));
    }
    const Loudness &music = mixes[0], &effects = mixes[1], &none = mixes[2], &both = mixes[3];
    EXPECT_GT(music.AudibleShare(), 0.95) << "the music plays from the first frame, base and battle";
    EXPECT_EQ(none.peak, 0) << "both volumes at 0: not a sample";
    auto mean = [](const Loudness& l, std::size_t from, std::size_t to) {
        double sum = 0.0;
        for (std::size_t i = from; i < to; ++i) sum += l.rms[i];
        return sum / static_cast<double>(to - from);
    };
    // The battle (after the 6 s intro): the music lies under the effects.
    EXPECT_LT(mean(music, 200, 800), 0.7 * mean(effects, 200, 800));
    EXPECT_GT(mean(both, 200, 800), mean(effects, 200, 800));
    EXPECT_LT(both.peak, 32000);

    const CombinedRun silent =
        RunCombined("--headless --autoplay --seconds 40 --seed 2 --data-dir '" + Path("data-silent") + "'");
    for (const std::string& h : hashes) EXPECT_EQ(h, HashOf(silent.output));
}

}  // namespace
}  // namespace outpost
