// The game's sounds: every one in the bank is made and fit to play, and a played campaign asks
// for them where they happen, without the sound changing the run.
#include "core/game_music.h"
#include "core/game_sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "buildings/buy_zone.h"
#include "content/content_registry.h"
#include "session/game_session.h"
#include "session/run_summary.h"
#include "scene/scene_builder.h"
#include "models/sound_bank.h"
#include "session/game_sound_output.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/sound_placement.h"
#include "platform/audio/wav_writer.h"
#include "platform/camera/camera.h"
#include "platform/time.h"
#include "platform/world.h"
#include "player/player_controller.h"
#include "support/test_data_dir.h"
#include "support/case_printing.h"
#include "scene/game_registry.h"

namespace outpost::models {
namespace {

constexpr std::size_t kSounds = kGameSoundCount;

TEST(SoundBank, EverySoundIsMadeFitToPlay) {
    std::set<std::string_view> names;
    for (std::size_t i = 0; i < kSounds; ++i) {
        const auto sound = static_cast<GameSound>(i);
        SCOPED_TRACE(std::string(NameOf(sound)));
        EXPECT_TRUE(names.insert(NameOf(sound)).second);
        const engine::SoundClip clip = models::MakeSound(sound, 48000);
        const float seconds = static_cast<float>(clip.samples.size()) / 48000.0f;
        EXPECT_GT(seconds, 0.05f);
        EXPECT_LT(seconds, 3.0f);
        float peak = 0.0f;
        bool finite = true;
        for (float x : clip.samples) {
            finite = finite && std::isfinite(x);
            peak = std::max(peak, std::fabs(x));
        }
        EXPECT_TRUE(finite);
        EXPECT_NEAR(peak, 0.9f, 1e-3f);
        // It starts and ends at rest, so it never clicks in or out.
        EXPECT_LT(std::fabs(clip.samples.front()), 0.05f);
        float tail = 0.0f;
        for (std::size_t k = clip.samples.size() - 48; k < clip.samples.size(); ++k)
            tail = std::max(tail, std::fabs(clip.samples[k]));
        EXPECT_LT(tail, 0.05f);
        EXPECT_GE(clip.settings.maxInstances, 1);
    }
    // The same bank on every run: noise comes from each sound's own seed.
    EXPECT_EQ(models::MakeSound(GameSound::ShellBurst, 48000).samples,
              models::MakeSound(GameSound::ShellBurst, 48000).samples);
}

struct Heard {
    GameSound sound;
    double time;
    engine::Vector3 where;
    bool placed;
    engine::Vector3 player;  // where the player stood then
};

class CampaignSounds : public ::testing::Test {
  protected:
    void TearDown() override {
        engine::Audio::SetObserver(nullptr);
        engine::Audio::Stop();
        session.reset();
    }

    std::unique_ptr<session::GameSession> Session(std::uint64_t seed, const testing::TestDataDir* dir = nullptr) {
        session::SessionOptions o;
        o.seed = seed;
        o.dataDir = (dir ? dir : &data)->path().string();
        std::vector<content::ContentError> errors;
        auto s = session::GameSession::Create(o, scene::GameRows(), errors);
        EXPECT_TRUE(s) << (errors.empty() ? std::string("no session") : errors[0].ToString());
        return s;
    }

    void Listen() {
        engine::Audio::SetObserver([this](engine::SoundId id, engine::Vector3 where, bool placed) {
            const PlayerController* p = session->scene().player.get();
            heard.push_back({static_cast<GameSound>(id), engine::Time::timeAsDouble(), where, placed,
                             p ? p->transform().position() : engine::Vector3(0.0f)});
        });
    }

    std::set<GameSound> Kinds() const {
        std::set<GameSound> kinds;
        for (const Heard& h : heard) kinds.insert(h.sound);
        return kinds;
    }

    testing::TestDataDir data{"outpost-sound"};
    std::unique_ptr<session::GameSession> session;
    std::vector<Heard> heard;
};

TEST_F(CampaignSounds, ThePlayedCampaignAsksForEverySoundWhereItHappens) {
    session = Session(1);
    ASSERT_TRUE(session);
    session->SetAutoPlay();
    Listen();
    // The test player never falls (the player's own test hears that); everything else comes within
    // the first levels.
    const std::size_t expected = kSounds - 1;
    for (int minute = 0; minute < 40 && Kinds().size() < expected; ++minute) session->StepSeconds(60.0);
    std::set<GameSound> missing;
    for (std::size_t i = 0; i < kSounds; ++i)
        if (!Kinds().count(static_cast<GameSound>(i))) missing.insert(static_cast<GameSound>(i));
    EXPECT_EQ(missing, std::set<GameSound>{GameSound::PlayerDeath});

    int captures = 0;
    for (std::size_t i = 0; i < heard.size(); ++i) {
        const Heard& h = heard[i];
        SCOPED_TRACE(std::string(NameOf(h.sound)) + " at " + std::to_string(h.time) + " s");
        const bool cue = h.sound == GameSound::BattleWon || h.sound == GameSound::LevelWon;
        EXPECT_EQ(h.placed, !cue);
        if (h.sound == GameSound::TokenPickup || h.sound == GameSound::WoundedPickedUp ||
            h.sound == GameSound::PlayerHurt) {
            EXPECT_LT(glm::length(h.where - h.player), 3.0f);
        }
        if (h.sound == GameSound::BuildingUnlocked) {
            float nearest = 1e9f;
            for (const auto& zone : session->scene().buyZones)
                if (zone) nearest = std::min(nearest, glm::length(zone->transform().position() - h.where));
            EXPECT_LT(nearest, 0.01f);
        }
        // The flag comes down and the allied one goes up in four seconds, then the level is won.
        if (h.sound == GameSound::FlagCapture) {
            ++captures;
            auto won = std::find_if(heard.begin() + static_cast<std::ptrdiff_t>(i), heard.end(),
                                    [](const Heard& x) { return x.sound == GameSound::LevelWon; });
            ASSERT_NE(won, heard.end());
            EXPECT_NEAR(won->time - h.time, 4.0, 0.05);
        }
    }
    EXPECT_GE(captures, 1);
}

TEST_F(CampaignSounds, PlayingWithSoundLeavesTheRunExactlyAsWithout) {
    session = Session(3);
    ASSERT_TRUE(session);
    session->SetAutoPlay();
    session->StepSeconds(150.0);
    const std::string silent = session->Summary().ToLine();
    session.reset();

    // A folder of its own: the first run has saved the level it reached.
    testing::TestDataDir second("outpost-sound");
    std::string error;
    session = Session(3, &second);
    ASSERT_TRUE(session);
    ASSERT_TRUE(session::StartFileSound((data.path() / "mix.wav").string(), &error)) << error;
    session->SetAutoPlay();
    session->StepSeconds(150.0);
    EXPECT_GT(engine::Audio::mixer()->stats().started, 100u);
    EXPECT_EQ(session->Summary().ToLine(), silent);
}

// Only a few sounds are left in the bank, so that every sound in the file can be laid beside the
// frame that asked for it: each starts on the first sample of its frame, on the side of the screen
// where it happened, and nothing sounds anywhere else.
OUTPOST_PRINT_CASES_BY_NAME()

struct KeptSounds {
    const char* name;
    std::set<GameSound> kept;
    std::size_t minStarts;
    int minSided;  // starts heard alone, well to one side
};

class CampaignMix : public CampaignSounds, public ::testing::WithParamInterface<KeptSounds> {};

TEST_P(CampaignMix, TheFileHoldsEachSoundFromTheFirstSampleOfItsFrameOnItsSideOfTheScreen) {
    session = Session(1);
    ASSERT_TRUE(session);
    const std::string path = (data.path() / "mix.wav").string();
    std::string error;
    ASSERT_TRUE(session::StartFileSound(path, &error)) << error;
    const std::set<GameSound>& kept = GetParam().kept;
    for (std::size_t i = 0; i < kSounds; ++i)
        if (!kept.count(static_cast<GameSound>(i))) engine::Audio::SetClip(static_cast<engine::SoundId>(i), {});
    // No music either: it would sound between the starts.
    for (std::size_t i = 0; i < kGameMusicCount; ++i)
        engine::Audio::SetMusicPiece(MusicIdOf(static_cast<GameMusic>(i)), {}, false);

    struct Start {
        std::uint64_t frame;
        float pan, gain;
    };
    std::vector<Start> starts;
    engine::Audio::SetObserver([&](engine::SoundId id, engine::Vector3 where, bool) {
        if (!kept.count(static_cast<GameSound>(id))) return;
        const engine::SoundPlacement p =
            engine::PlaceSound(engine::AudioSettings{}, engine::Camera::main(), where, 720.0f, 1280.0f);
        starts.push_back({session->world().frameCount(), p.pan, p.gain});
    });
    session->SetAutoPlay();
    session->StepSeconds(60.0);
    engine::Audio::SetObserver(nullptr);
    ASSERT_TRUE(engine::Audio::Stop(&error)) << error;

    engine::WavData wav;
    ASSERT_TRUE(engine::ReadWav(path, wav, &error)) << error;
    const auto frames = static_cast<long>(wav.samples.size() / 2);
    ASSERT_EQ(frames, 60L * 48000L);
    ASSERT_GE(starts.size(), GetParam().minStarts);
    auto level = [&](long i) {
        return std::max(std::abs(static_cast<int>(wav.samples[2 * i])),
                        std::abs(static_cast<int>(wav.samples[2 * i + 1])));
    };
    // A start asked in frame k (counted from 1) sounds from sample (k - 1) x 800 on.
    std::vector<long> first;
    for (const Start& st : starts) first.push_back(static_cast<long>(st.frame - 1) * 800L);
    int sided = 0;
    for (std::size_t n = 0; n < starts.size(); ++n) {
        SCOPED_TRACE("start " + std::to_string(n) + " at sample " + std::to_string(first[n]));
        int peak = 0;
        double left = 0.0, right = 0.0;
        for (long i = first[n]; i < std::min(frames, first[n] + 2400); ++i) {
            peak = std::max(peak, level(i));
            left += std::pow(static_cast<double>(wav.samples[2 * i]), 2.0);
            right += std::pow(static_cast<double>(wav.samples[2 * i + 1]), 2.0);
        }
        EXPECT_GT(peak, 100);
        // Alone (the last sound has died away, the next one is not yet there) and well to one
        // side: that side is louder.
        const bool alone =
            (n == 0 || first[n] - first[n - 1] > 80000) && (n + 1 == starts.size() || first[n + 1] - first[n] > 2400);
        if (alone && std::fabs(starts[n].pan) > 0.25f) {
            ++sided;
            if (starts[n].pan > 0.0f) EXPECT_GT(right, 2.0 * left);
            else EXPECT_GT(left, 2.0 * right);
        }
    }
    EXPECT_GE(sided, GetParam().minSided);
    // Every onset after a rest of 20 ms lies on the first samples of some asked start.
    int rest = 0, onsets = 0;
    for (long i = 0; i < frames; ++i) {
        if (level(i) == 0) {
            ++rest;
            continue;
        }
        if (rest >= 960) {
            ++onsets;
            const bool asked = std::any_of(first.begin(), first.end(), [i](long f) { return i >= f && i <= f + 4; });
            EXPECT_TRUE(asked) << "a sound at sample " << i << " that nothing asked for";
        }
        rest = 0;
    }
    EXPECT_GE(onsets, 5);
}

INSTANTIATE_TEST_SUITE_P(
    Kept, CampaignMix,
    ::testing::Values(KeptSounds{"PlayersTokensAndBuildings",
                                 {GameSound::TokenPickup, GameSound::TokenPaid, GameSound::BuildingUnlocked},
                                 10,
                                 0},
                      KeptSounds{"BurstsAcrossTheField", {GameSound::ShellBurst, GameSound::GrenadeBurst}, 10, 3}),
    [](const ::testing::TestParamInfo<KeptSounds>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace outpost::models
