#pragma once
// One run of a balance report: a level played from its start by the test player with one seed
// and one skill, headless at 1/60 s a frame, until its first win or the time limit.
#include <cstdint>
#include <string>

#include "autoplay/play_skill.h"

namespace outpost::session {

using autoplay::PlaySkill;

struct BalanceRunResult {
    std::int32_t level = 0;
    std::uint64_t seed = 0;
    bool won = false;
    double winSeconds = 0.0;      // [s] game time from the level's start to its last enemy falling
    std::int32_t deaths = 0;      // the player's, before the win
    std::int32_t alliesLost = 0;  // allied soldiers who fell (each fall counts, healed or not)
    std::int32_t tokensPaid = 0;  // into buy zones and buildings
    std::string error;            // the run could not start (the content's faults), else empty
};

inline constexpr double kBalanceRunLimit = 15.0 * 60.0;  // [s] of game time a run may take

// Plays `level` of the content in `dir`, keeping the save and preferences in `dataDir` (a scratch
// folder: a win saves the level reached).
BalanceRunResult PlayBalanceRun(const std::string& dir, const std::string& dataDir, std::int32_t level,
                                std::uint64_t seed, PlaySkill skill, double limitSeconds = kBalanceRunLimit);

}  // namespace outpost::session
