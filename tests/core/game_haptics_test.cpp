// What a phone player feels: in a played campaign, a pulse comes with each building opened and
// each flag capture begun, in the frame the sound of it is asked for; with vibration switched off,
// none at all, and the run the same.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "content/content_registry.h"
#include "core/game_haptics.h"
#include "core/game_sound.h"
#include "platform/audio/audio.h"
#include "platform/storage.h"
#include "platform/world.h"
#include "session/game_session.h"
#include "support/test_data_dir.h"
#include "scene/game_registry.h"

namespace outpost {
namespace {

struct Felt {
    std::vector<std::pair<std::uint64_t, int>> pulses;        // frame, length
    std::vector<std::pair<std::uint64_t, GameSound>> sounds;  // frame, sound
    std::string summary;
};

Felt Play(bool vibration) {
    testing::TestDataDir data("outpost-haptics");
    engine::PlayerPrefs::SetInt(engine::Vibration::EnabledPreference, vibration ? 1 : 0);
    session::SessionOptions o;
    o.seed = 1;
    o.dataDir = data.path().string();
    std::vector<content::ContentError> errors;
    auto session = session::GameSession::Create(o, scene::GameRows(), errors);
    EXPECT_TRUE(session);
    Felt felt;
    if (!session) return felt;
    engine::Vibration::SetHook([&](int ms) { felt.pulses.emplace_back(session->world().frameCount(), ms); });
    engine::Audio::SetObserver([&](engine::SoundId id, engine::Vector3, bool) {
        felt.sounds.emplace_back(session->world().frameCount(), static_cast<GameSound>(id));
    });
    session->SetAutoPlay();
    session->StepSeconds(6 * 60.0);  // the first level is won and its flag taken
    felt.summary = session->Summary().ToLine();
    engine::Audio::SetObserver(nullptr);
    engine::Vibration::SetHook({});
    return felt;
}

TEST(GameHaptics, BuildingsOpenedAndFlagsTakenArePulsedInTheirFrameAndNothingWhenSwitchedOff) {
    const Felt on = Play(true);
    const std::map<GameSound, int> pulseOf{{GameSound::BuildingUnlocked, kBuildingOpenedPulseMs},
                                           {GameSound::FlagCapture, kFlagCapturePulseMs},
                                           {GameSound::PlayerHurt, kHurtPulseMs},
                                           {GameSound::PlayerDeath, kFallPulseMs}};
    std::map<GameSound, int> seen;
    for (const auto& [frame, sound] : on.sounds) {
        auto it = pulseOf.find(sound);
        if (it == pulseOf.end()) continue;
        ++seen[sound];
        const bool felt =
            std::find(on.pulses.begin(), on.pulses.end(), std::make_pair(frame, it->second)) != on.pulses.end();
        EXPECT_TRUE(felt) << NameOf(sound) << " in frame " << frame << " came without its pulse";
    }
    EXPECT_GE(seen[GameSound::BuildingUnlocked], 1);
    EXPECT_GE(seen[GameSound::FlagCapture], 1);
    std::size_t expected = 0;
    for (const auto& [sound, n] : seen) expected += static_cast<std::size_t>(n);
    EXPECT_EQ(on.pulses.size(), expected) << "a pulse for nothing else";

    const Felt off = Play(false);
    EXPECT_TRUE(off.pulses.empty());
    EXPECT_EQ(off.summary, on.summary) << "vibration changes nothing in the game";
}

}  // namespace
}  // namespace outpost
