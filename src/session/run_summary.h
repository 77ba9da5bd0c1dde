#pragma once
// What a headless run prints at its end, and the state hash that shows two runs went the same
// way: the same seed and the same input give the same hash on the same build.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"

namespace engine {
class World;
}

namespace outpost::scene {
struct SceneContext;
}

namespace outpost::session {

// Keeps what a run's summary tells about the levels played: each win (the level index won and
// the game time of the win) and each death of the player.
class RunRecorder : public engine::Behaviour {
  public:
    struct Win {
        std::int32_t level = 0;
        double time = 0.0;  // [s] game time since the run began
    };
    std::vector<Win> wins;
    std::int32_t deaths = 0;
    std::int32_t generations = 0;  // levels generated (first start, restarts, next levels)
    std::int32_t playing = 0;      // index of the level generated last
    double levelStart = 0.0;       // [s] when it was generated

    // Listens to the level's events; the session calls it once, before the first frame.
    void Subscribe();
};

struct RunSummary {
    std::uint64_t frames = 0;
    double seconds = 0.0;          // game time
    std::int32_t level = 0;        // index of the level being played
    engine::Vector3 player{0.0f};  // the player's world position
    std::int32_t tokens = 0;       // carried on the back
    std::int32_t bodies = 0;       // wounded soldiers carried
    std::int32_t health = 0;
    std::int32_t buildingsOpen = 0;
    std::int32_t buildingCount = 0;
    // Per building, in content order: its id and what its buy zone still asks for (curPrice).
    std::vector<std::pair<std::string, std::int32_t>> zonePrices;
    std::size_t infoLines = 0, warningLines = 0, errorLines = 0;  // log lines since the run began
    // The battle: allied soldiers in play and standing, live enemies; the run's wins (level index
    // and the seconds the level took from its generation) and the player's deaths.
    std::int32_t allies = 0;
    std::int32_t enemies = 0;
    std::vector<std::pair<std::int32_t, double>> wins;
    std::int32_t deaths = 0;
    std::string activity;  // what the test player is doing, when it steers
    // With --watch: the content reloads that took and those refused for faults.
    bool watching = false;
    std::int32_t reloads = 0, reloadFaults = 0;
    std::uint64_t hash = 0;

    // One line of space-separated key=value pairs, e.g.
    // "frames=120 time=2.000 level=0 player=0.000,0.000,22.500 tokens=0 bodies=0 health=300
    //  buildings_open=0/1 zone.depot=10 log_info=0 log_warning=0 log_error=0 allies=5 enemies=8
    //  wins=1 win_times=0:143.2 deaths=0 hash=0123456789abcdef" (activity=... with the test player)
    std::string ToLine() const;
};

// FNV-1a over, in this order: the frame count, the level index and battle flag, both random
// sources' states, every object of the scene depth-first from the roots in creation order (name,
// active flag, world position bits), then the player's and the buildings' counters.
std::uint64_t StateHash(engine::World& world, const scene::SceneContext& scene);

RunSummary Summarize(engine::World& world, const scene::SceneContext& scene, const RunRecorder* recorder);

}  // namespace outpost::session
