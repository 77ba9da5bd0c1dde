#pragma once
// One run of the game: the content read and checked, the random sources seeded, the persistent
// data folder chosen, and the base scene built into a fresh world. The app drives it in window,
// screenshot and headless mode; tests drive it the same way.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "autoplay/play_skill.h"
#include "content/content_registry.h"
#include "session/frame_profile.h"
#include "session/music_cues.h"
#include "content/game_content.h"
#include "content/json_reader.h"
#include "session/replay.h"
#include "session/run_summary.h"
#include "platform/input.h"
#include "platform/object.h"

namespace engine {
class World;
}

namespace outpost::autoplay {
class AutoPlayer;
}  // namespace outpost::autoplay

namespace outpost::scene {
struct SceneContext;
}

namespace outpost::session {

using autoplay::AutoPlayer;
using autoplay::PlaySkill;

class RunRecorder;

struct SessionOptions {
    std::string contentDir;              // empty: DefaultContentDir()
    std::optional<std::uint64_t> seed;   // fixes both random sources; without it, the clock seeds them
    std::optional<std::string> dataDir;  // the persistent data folder (save file, preferences)
};

class GameSession {
  public:
    // Reads and checks the content, then builds the world. On any content fault: null, with
    // every fault in `errors`.
    static std::unique_ptr<GameSession> Create(const SessionOptions& options, content::ContentRegistry registry,
                                               std::vector<content::ContentError>& errors);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    engine::World& world() { return *world_; }
    scene::SceneContext& scene() { return *scene_; }
    const content::GameContent& content() const { return content_; }
    // What the content loader warned about (content that plays but has parts without effect).
    const std::vector<content::ContentError>& contentWarnings() const { return warnings_; }

    // Feeds this timeline through the engine's input from now on (times count from the run's start).
    void SetInputTimeline(std::vector<engine::ScriptedInput::Entry> entries);
    // Lets the test player steer from now on, with a thumb of this skill (drawn from the run's seed).
    void SetAutoPlay(PlaySkill skill = PlaySkill::Expert);
    AutoPlayer* autoPlayer() { return autoPlayer_; }
    // Plays this level index instead of the saved one; only before the first frame (an index past
    // the last level is refused with a false).
    bool SetStartLevel(std::int32_t index);
    // Frames of exactly 1/60 s, the pace of headless runs: round(seconds x 60) of them; with a
    // frame profile, frames of its lengths until their sum reaches `seconds` (at least one).
    void StepSeconds(double seconds);
    // Plays the coming frames at this profile's lengths, drawn from the run's seed.
    void SetFrameProfile(const FrameProfile& profile);
    // One frame of `seconds` of real time (the window's clock).
    void StepFrame(float seconds);
    // What the run has told so far: its wins, the player's deaths, the levels built.
    const RunRecorder* recorder() const { return recorder_.get(); }
    // Levels built so far (the first start, restarts, next levels).
    std::int32_t levelBuilds() const;
    // Builds the level being played again, as if the player had fallen (the pause panel's restart).
    void RestartLevel();
    // Reads the content folder again and, when all of it checks out, builds the base and the level
    // being played afresh from it (the player at his spawn, as after Restart level; the run's
    // wins, deaths and level are kept). With any fault, nothing changes and the faults are in
    // `faults`: the game plays on with the content it had. The pools and the level list are
    // rebuilt too; past the new list's end, the last level is played.
    bool ReloadContent(std::vector<content::ContentError>& faults);
    // The seed both random sources started from (the clock's when none was given).
    std::uint64_t seed() const { return seed_; }
    RunSummary Summary();
    // The state hash of the summary, alone.
    std::uint64_t StateHashNow();

    // Records every frame from now on (only before the first frame, with a fixed seed): its
    // length, the input the game read and pause-panel restarts, with a state hash each minute of
    // game time. False when it is too late.
    bool StartRecording();
    // The record has no room for another frame (the window ends its run then, so that it is
    // recorded whole).
    bool RecordFull() const;
    // The record so far, with the state hash of now as its end.
    std::optional<Replay> FinishRecording();
    // Digest of the content this session read (ContentDigest).
    std::uint64_t contentDigest() const { return contentDigest_; }

    // Plays a record made on this content and seed from its first frame: its start level, its
    // frames' lengths and input, its restarts. `onMinute` (optional) hears each whole minute of
    // game time with the state hash then. Returns the first minute (from 1) whose hash differs from
    // the record's, 0 when every recorded minute matched. Call on a fresh session created with
    // the record's seed; false in *started when the record's start level is not in this content.
    struct ReplayOutcome {
        bool started = false;
        int firstPartedMinute = 0;
        std::uint64_t finalHash = 0;
    };
    ReplayOutcome PlayReplay(const Replay& replay,
                             const std::function<void(int minute, double gameTime, std::uint64_t hash)>& onMinute = {});

  private:
    GameSession() = default;
    // Builds the world and its scene from content_.
    void BuildWorld();
    content::ContentRegistry registry_;
    content::GameContent content_;
    std::vector<content::ContentError> warnings_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<scene::SceneContext> scene_;
    std::unique_ptr<engine::InputSource> input_;
    AutoPlayer* autoPlayer_ = nullptr;  // input_, when the test player steers
    std::uint64_t seed_ = 0;
    std::unique_ptr<FrameClock> clock_;  // null: the lab's 1/60 s frames
    std::int32_t buildsSeen_ = 0;        // levelBuilds() when the last profiled frame ended
    std::uint64_t contentDigest_ = 0;
    std::unique_ptr<Replay> recording_;  // null unless recording
    bool restartPending_ = false;        // a restart since the last recorded frame
    MusicCues music_;                    // reads the game after each frame; changes nothing in it
    // Steps one frame, recording it when a recording runs.
    void Advance(float seconds);
    engine::Ref<RunRecorder> recorder_;
    // Frames and game time of the worlds that content reloads replaced, so a summary counts the
    // whole run.
    std::uint64_t framesBefore_ = 0;
    double secondsBefore_ = 0.0;
};

}  // namespace outpost::session
