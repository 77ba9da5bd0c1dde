// The player's cues over the battle, measured on the mix a player hears: a run of the first level
// by the test player, mixed whole, and the same run with only one cue audible. The battle under a
// cue is the whole mix less that cue; each cue's start is compared with what lies under it in the
// next 100 ms. With the mix's ducking the cues stand well over the gunfire; without it (the bed
// never turned down) they were often lost in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/content_registry.h"
#include "core/game_sound.h"
#include "models/sound_bank.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_output.h"
#include "platform/world.h"
#include "session/game_session.h"
#include "session/game_sound_output.h"
#include "support/test_data_dir.h"
#include "scene/game_registry.h"

namespace outpost::app {
namespace {

constexpr int kRate = 48000;
constexpr double kSeconds = 175.0;  // seed 1: the first level is won and captured by then

// Keeps the mix in memory, mono.
class MemoryOutput final : public engine::AudioOutput {
  public:
    explicit MemoryOutput(std::vector<float>* into) : into_(into) {}
    void Pump(engine::AudioMixer& mixer, float frameSeconds) override {
        seconds_ += std::max(0.0f, frameSeconds);
        const auto wanted = static_cast<std::size_t>(std::llround(seconds_ * kRate));
        while (into_->size() < wanted) {
            const int n = static_cast<int>(std::min<std::size_t>(wanted - into_->size(), 1024));
            buffer_.resize(static_cast<std::size_t>(2 * n));
            mixer.Render(buffer_.data(), n);
            for (int i = 0; i < n; ++i) into_->push_back(0.5f * (buffer_[2 * i] + buffer_[2 * i + 1]) / 32768.0f);
        }
    }

  private:
    std::vector<float>* into_;
    std::vector<std::int16_t> buffer_;
    double seconds_ = 0.0;
};

struct Mix {
    std::vector<float> mix;
    std::vector<std::vector<std::size_t>> starts;  // by sound: the sample each request was made at
};

// One run of seed 1 with the test player; `only` (when given) is the one sound heard, the
// others play unheard (they still take their voices, so the voices are those of the whole mix).
Mix Play(const engine::AudioSettings& settings, std::optional<GameSound> only = std::nullopt) {
    Mix run;
    run.starts.resize(kGameSoundCount);
    const testing::TestDataDir dir("outpost-cue-levels");
    session::SessionOptions o;
    o.seed = 1;
    o.dataDir = dir.path().string();
    std::vector<content::ContentError> errors;
    auto session = session::GameSession::Create(o, scene::GameRows(), errors);
    EXPECT_TRUE(session);
    if (!session) return run;
    session->SetAutoPlay();
    session::StartGameSound(std::make_unique<MemoryOutput>(&run.mix), settings);
    engine::Audio::SetMuted(false);
    if (only) {
        for (std::size_t i = 0; i < kGameSoundCount; ++i) {
            if (static_cast<GameSound>(i) == *only) continue;
            engine::SoundClip clip = models::MakeSound(static_cast<GameSound>(i), kRate);
            clip.settings.gain = 0.0f;
            clip.settings.cue = false;
            engine::Audio::SetClip(static_cast<engine::SoundId>(i), std::move(clip));
        }
    }
    engine::World* world = &session->world();
    engine::Audio::SetObserver([&run, world](engine::SoundId id, engine::Vector3, bool) {
        if (id < run.starts.size()) run.starts[id].push_back(static_cast<std::size_t>(world->frameCount()) * 800);
    });
    session->StepSeconds(kSeconds);
    engine::Audio::SetObserver(nullptr);
    engine::Audio::Stop();
    return run;
}

double Rms(const std::vector<float>& a, const std::vector<float>* minus, std::size_t from, std::size_t n) {
    double sum = 0.0;
    std::size_t count = 0;
    for (std::size_t i = from; i < from + n && i < a.size(); ++i, ++count) {
        const double x = a[i] - (minus && i < minus->size() ? (*minus)[i] : 0.0f);
        sum += x * x;
    }
    return count ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
}

struct Level {
    int heard = 0;          // starts with gunfire under them
    double medianDb = 0.0;  // the cue over the battle under it
    double shareBelow = 0.0;
};

// Each start of `cue` (one per 100 ms), its first 100 ms against the battle under it.
Level Measure(const Mix& whole, const Mix& alone, GameSound cue) {
    constexpr std::size_t kWindow = kRate / 10, kApart = kRate / 10;
    const double kFloor = std::pow(10.0, -60.0 / 20.0);  // quieter than this is no gunfire
    std::vector<double> db;
    std::size_t last = 0;
    bool any = false;
    for (const std::size_t at : alone.starts[static_cast<std::size_t>(cue)]) {
        if (any && at < last + kApart) continue;
        any = true;
        last = at;
        const double c = Rms(alone.mix, nullptr, at, kWindow);
        const double bed = Rms(whole.mix, &alone.mix, at, kWindow);
        if (bed < kFloor || c <= 0.0) continue;
        db.push_back(20.0 * std::log10(c / bed));
    }
    Level l;
    l.heard = static_cast<int>(db.size());
    if (db.empty()) return l;
    std::sort(db.begin(), db.end());
    l.medianDb = db.size() % 2 ? db[db.size() / 2] : 0.5 * (db[db.size() / 2 - 1] + db[db.size() / 2]);
    l.shareBelow = static_cast<double>(std::count_if(db.begin(), db.end(), [](double d) { return d < 0.0; })) /
                   static_cast<double>(db.size());
    return l;
}

TEST(CueLevels, ThePlayersCuesAreHeardOverTheGunfire) {
    engine::AudioSettings ducked;
    engine::AudioSettings flat = ducked;
    flat.duckGain = 1.0f;
    const Mix wholeDucked = Play(ducked);
    const Mix wholeFlat = Play(flat);
    ASSERT_FALSE(wholeDucked.mix.empty());
    for (const GameSound cue : {GameSound::TokenPickup, GameSound::TokenPaid, GameSound::WoundedPickedUp}) {
        SCOPED_TRACE(std::string(NameOf(cue)));
        const Mix alone = Play(ducked, cue);
        const Level with = Measure(wholeDucked, alone, cue), without = Measure(wholeFlat, alone, cue);
        std::printf(
            "# %-16s over the gunfire: median %+.1f dB, %2.0f %% below it (%d starts); without ducking %+.1f dB, "
            "%2.0f %% below\n",
            std::string(NameOf(cue)).c_str(), with.medianDb, 100.0 * with.shareBelow, with.heard, without.medianDb,
            100.0 * without.shareBelow);
        ASSERT_GE(with.heard, 3) << "the test player made this cue over the battle";
        EXPECT_GE(with.medianDb, without.medianDb + 5.0) << "ducking lifts the cue over the battle";
        EXPECT_GE(with.medianDb, 6.0);
        EXPECT_LE(with.shareBelow, 0.15);
    }
    // The turns of the level stand out from everything: the capture and the win, heard whole.
    for (const GameSound turn : {GameSound::FlagCapture, GameSound::LevelWon}) {
        SCOPED_TRACE(std::string(NameOf(turn)));
        const Mix alone = Play(ducked, turn);
        ASSERT_FALSE(alone.starts[static_cast<std::size_t>(turn)].empty());
        const std::size_t at = alone.starts[static_cast<std::size_t>(turn)].front();
        double loudest = 0.0;  // its loudest 50 ms in its first second and a half
        for (std::size_t from = at; from < at + kRate * 3 / 2; from += kRate / 100)
            loudest = std::max(loudest, Rms(alone.mix, nullptr, from, kRate / 20));
        const double dbfs = 20.0 * std::log10(std::max(loudest, 1e-9));
        std::printf("# %-16s at %.1f dBFS (RMS of its loudest 50 ms)\n", std::string(NameOf(turn)).c_str(), dbfs);
        EXPECT_GE(dbfs, -24.0);
    }
}

}  // namespace
}  // namespace outpost::app
