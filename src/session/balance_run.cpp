/*
 * Plays one level headless and measures how it went. A session is created, its start level and
 * test player are set, and then frames of 1/60 s are stepped until the recorder holds a win or
 * game time reaches the limit. Token payments arrive through an audio observer, while ally falls
 * are found by comparing the soldiers' state after each frame with the frame before.
 */
#include "session/balance_run.h"

#include <vector>

#include "core/game_sound.h"
#include "platform/audio/audio.h"
#include "platform/world.h"
#include "session/game_session.h"
#include "session/run_summary.h"
#include "units/allied_soldier.h"
#include "units/units_manager.h"
#include "scene/game_registry.h"

namespace outpost::session {
namespace {

// Counts the allies who fall: a soldier of the level's allied set going from standing to fallen.
class FallCounter {
  public:
    void Observe(std::int32_t generation) {
        UnitsManager* units = UnitsManager::instance.get();
        if (!units) return;
        if (generation != generation_) {
            // A new build of the level makes a new allied set.
            generation_ = generation;
            down_.assign(units->alliedSoldiers.size(), false);
        }
        // Soldiers added during a level start as standing; the flags of those already watched are
        // kept.
        down_.resize(units->alliedSoldiers.size(), false);
        for (std::size_t i = 0; i < units->alliedSoldiers.size(); ++i) {
            const AlliedSoldier* a = units->alliedSoldiers[i].get();
            const bool down = a && a->IsDead();
            // Only the step from standing to fallen counts, so a soldier who lies dead for 100
            // frames adds one, and one who is healed and falls again adds two.
            if (down && !down_[i]) ++falls;
            down_[i] = down;
        }
    }
    std::int32_t falls = 0;

  private:
    std::int32_t generation_ = -1;
    std::vector<bool> down_;
};

}  // namespace

BalanceRunResult PlayBalanceRun(const std::string& dir, const std::string& dataDir, std::int32_t level,
                                std::uint64_t seed, PlaySkill skill, double limitSeconds) {
    BalanceRunResult out;
    out.level = level;
    out.seed = seed;
    SessionOptions options;
    options.contentDir = dir;
    options.seed = seed;
    options.dataDir = dataDir;
    std::vector<content::ContentError> errors;
    auto session = GameSession::Create(options, scene::GameRows(), errors);
    if (!session) {
        out.error = errors.empty() ? "the content does not load" : errors.front().ToString();
        return out;
    }
    // Must come before the first StepFrame, as a session that has played a frame refuses a start
    // level.
    if (!session->SetStartLevel(level)) {
        out.error = "level index " + std::to_string(level) + " is past the last level";
        return out;
    }
    session->SetAutoPlay(skill);
    std::int32_t paid = 0;
    // The observer writes to the local `paid`, so it has to be removed before this function
    // returns.
    engine::Audio::SetObserver([&paid](engine::SoundId id, engine::Vector3, bool) {
        if (id == SoundIdOf(GameSound::TokenPaid)) ++paid;
    });
    FallCounter falls;
    engine::World& world = session->world();
    const RunRecorder* recorder = session->recorder();
    while (world.time() < limitSeconds) {
        session->StepFrame(1.0f / 60.0f);
        falls.Observe(session->levelBuilds());
        if (recorder && !recorder->wins.empty()) {
            out.won = true;
            out.winSeconds = recorder->wins.front().time;
            break;
        }
    }
    engine::Audio::SetObserver(nullptr);
    out.deaths = recorder ? recorder->deaths : 0;
    out.alliesLost = falls.falls;
    out.tokensPaid = paid;
    return out;
}

}  // namespace outpost::session
