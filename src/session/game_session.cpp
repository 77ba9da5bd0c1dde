#include "session/game_session.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "autoplay/auto_player.h"
#include "content/content_loader.h"
#include "content/publisher_settings_loader.h"
#include "session/content_check.h"
#include "scene/scene_builder.h"
#include "core/fps.h"
#include "core/global_var.h"
#include "core/level_manager.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/storage.h"
#include "platform/game_object.h"
#include "platform/world.h"

namespace outpost::session {

std::unique_ptr<GameSession> GameSession::Create(const SessionOptions& options, content::ContentRegistry registry,
                                                 std::vector<content::ContentError>& errors) {
    const std::string dir = options.contentDir.empty() ? content::DefaultContentDir() : options.contentDir;
    content::LoadResult loaded = content::LoadContent(dir, registry);
    // The publisher SDK's settings asset is checked with the rest of the content.
    const bool publisherOk = content::InstallPublisherSettings(dir, loaded.errors);
    if (!loaded.ok() || !publisherOk) {
        errors.insert(errors.end(), loaded.errors.begin(), loaded.errors.end());
        return nullptr;
    }
    std::unique_ptr<GameSession> s(new GameSession());
    s->registry_ = std::move(registry);
    s->content_ = std::move(loaded.content);
    s->warnings_ = std::move(loaded.warnings);
    s->contentDigest_ = ContentDigest(dir, s->content_.levelFiles);

    if (options.dataDir) {
        engine::Storage::SetPersistentDataPath(*options.dataDir);
        engine::PlayerPrefs::Reload();
    }
    if (options.seed) {
        s->seed_ = *options.seed;
        engine::Random::InitState(*options.seed);
        GlobalVar::SetSeedForRuns(*options.seed);
    } else {
        const auto now = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
        s->seed_ = now;
        engine::Random::InitState(now);
        GlobalVar::SetSeedForRuns(std::nullopt);
    }
    engine::Log::ResetCounts();
    s->BuildWorld();
    return s;
}

void GameSession::BuildWorld() {
    world_ = std::make_unique<engine::World>();
    scene_ = scene::BuildGameScene(*world_, content_, registry_);
    auto* recorder = world_->CreateGameObject("RunRecorder")->AddComponent<RunRecorder>();
    recorder->Subscribe();
    recorder_ = recorder;
}

bool GameSession::ReloadContent(std::vector<content::ContentError>& faults) {
    content::LoadResult loaded = CheckContentFolder(content_.dir, registry_);
    if (!loaded.ok()) {
        faults = std::move(loaded.errors);
        return false;
    }
    std::vector<content::ContentError> unused;
    content::InstallPublisherSettings(content_.dir, unused);  // checked above: it installs
    // What the run has told so far outlives the world it happened in.
    std::vector<RunRecorder::Win> wins;
    std::int32_t deaths = 0, generations = 0;
    if (const RunRecorder* r = recorder_.get()) wins = r->wins, deaths = r->deaths, generations = r->generations;
    // Screenshots of this run go on being numbered where they were, so none is written over.
    auto screenshots = [this]() -> FPS* {
        const engine::GameObject* managers = world_->Find("GameManager");
        return managers ? managers->GetComponent<FPS>() : nullptr;
    };
    const std::int32_t nextScreenshot = screenshots() ? screenshots()->number : 0;
    const bool autoplay = autoPlayer_ != nullptr;
    const PlaySkill skill = autoplay ? autoPlayer_->skill() : PlaySkill::Expert;
    const std::int32_t level = GlobalVar::level;

    framesBefore_ += world_->frameCount();
    secondsBefore_ += world_->time();
    // The old scene goes entirely before the new one is made, as between two runs.
    world_->SetInputSource(nullptr);
    if (autoplay) input_.reset(), autoPlayer_ = nullptr;
    world_.reset();
    scene_.reset();
    const std::string dir = content_.dir;
    content_ = std::move(loaded.content);
    content_.dir = dir;
    warnings_ = std::move(loaded.warnings);
    contentDigest_ = ContentDigest(dir, content_.levelFiles);
    BuildWorld();
    // The game manager has read the saved level while the scene was made; the level being played
    // is the one to show again.
    GlobalVar::level = std::clamp<std::int32_t>(level, 0, static_cast<std::int32_t>(content_.levels.size()) - 1);
    if (RunRecorder* r = recorder_.get()) {
        r->wins = std::move(wins);
        r->deaths = deaths;
        r->generations = generations;
    }
    if (FPS* keys = screenshots()) keys->number = nextScreenshot;
    if (autoplay) SetAutoPlay(skill);
    else if (input_) world_->SetInputSource(input_.get());
    return true;
}

// Members are destroyed in reverse order of declaration, which would free the input source and the
// scene context before the world. The explicit resets take the world down first, after detaching
// it from the input.
GameSession::~GameSession() {
    // The scene first: its behaviours may still read the content and the registry.
    if (world_) world_->SetInputSource(nullptr);
    world_.reset();
    scene_.reset();
}

void GameSession::SetInputTimeline(std::vector<engine::ScriptedInput::Entry> entries) {
    // Cleared first, because replacing input_ frees the test player this may point to.
    autoPlayer_ = nullptr;
    input_ = std::make_unique<engine::ScriptedInput>(std::move(entries));
    world_->SetInputSource(input_.get());
}

void GameSession::SetAutoPlay(PlaySkill skill) {
    auto player = std::make_unique<AutoPlayer>(*world_, *scene_);
    if (skill != PlaySkill::Expert) player->SetSkill(skill, seed_);
    autoPlayer_ = player.get();
    input_ = std::move(player);
    world_->SetInputSource(input_.get());
}

bool GameSession::SetStartLevel(std::int32_t index) {
    if (index < 0 || index >= static_cast<std::int32_t>(content_.levels.size()) || world_->frameCount() > 0)
        return false;
    GlobalVar::level = index;
    return true;
}

void GameSession::StepSeconds(double seconds) {
    if (!clock_) {
        // A run asked for any time at all plays at least one frame, so its summary is of a started game.
        const auto frames = seconds > 0.0 ? std::max(1LL, static_cast<long long>(std::llround(seconds * 60.0))) : 0LL;
        for (long long i = 0; i < frames; ++i) Advance(1.0f / 60.0f);
        return;
    }
    // Real time, not game time, so a frozen game (time scale 0) still ends its run.
    double elapsed = 0.0;
    do {
        const std::int32_t builds = levelBuilds();
        // A build during the last frame, or a restart between calls, has raised the count since it
        // was last stored, so this frame gets the hitch. Storing the count before Advance leaves
        // builds made inside this frame for the next one.
        const float length = clock_->Next(builds != buildsSeen_);
        buildsSeen_ = builds;
        Advance(length);
        elapsed += length;
    } while (elapsed < seconds - 1e-9);
}

void GameSession::SetFrameProfile(const FrameProfile& profile) {
    clock_ = std::make_unique<FrameClock>(profile, seed_);
    // Levels built before the profile was set are not counted as new, though the clock's own first
    // frame still carries the hitch.
    buildsSeen_ = world_->frameCount() > 0 ? levelBuilds() : 0;
}

void GameSession::StepFrame(float seconds) { Advance(seconds); }

void GameSession::Advance(float seconds) {
    if (!recording_) {
        world_->Step(seconds);
        music_.Update(*scene_);
        return;
    }
    const double before = world_->time();
    world_->Step(seconds);
    music_.Update(*scene_);
    // What the world stepped (it takes no frame longer than its cap), so the record replays it.
    recording_->frames.push_back(FrameOf(world_->unscaledDeltaTime(), engine::Input::state(), restartPending_));
    restartPending_ = false;
    if (std::floor(world_->time() / 60.0) > std::floor(before / 60.0))
        recording_->minuteHashes.push_back(StateHashNow());
}

std::uint64_t GameSession::StateHashNow() { return StateHash(*world_, *scene_); }

bool GameSession::StartRecording() {
    if (world_->frameCount() > 0 || !GlobalVar::SeedForRuns()) return false;
    recording_ = std::make_unique<Replay>();
    recording_->seed = seed_;
    recording_->contentDigest = contentDigest_;
    // The level is copied here, so SetStartLevel has to be called before StartRecording.
    recording_->startLevel = GlobalVar::level;
    return true;
}

bool GameSession::RecordFull() const {
    return recording_ && RecordBytes(recording_->frames.size() + 1, world_->time() + 60.0) > kMaxReplayBytes;
}

// Returns a copy and leaves the recording running, so a later call gives a longer record.
std::optional<Replay> GameSession::FinishRecording() {
    if (!recording_) return std::nullopt;
    recording_->finalHash = StateHashNow();
    return *recording_;
}

GameSession::ReplayOutcome GameSession::PlayReplay(
    const Replay& replay, const std::function<void(int minute, double gameTime, std::uint64_t hash)>& onMinute) {
    ReplayOutcome out;
    if (!SetStartLevel(replay.startLevel)) return out;
    out.started = true;
    autoPlayer_ = nullptr;
    input_ = std::make_unique<ReplayInput>(replay.frames);
    world_->SetInputSource(input_.get());
    int minute = 0;
    for (const ReplayFrame& f : replay.frames) {
        if (f.restartBefore) RestartLevel();
        world_->Step(f.seconds);
        music_.Update(*scene_);  // as the run did, so a replayed mix carries the same music
        if (std::floor(world_->time() / 60.0) <= minute) continue;
        ++minute;
        const std::uint64_t hash = StateHashNow();
        if (onMinute) onMinute(minute, world_->time(), hash);
        const std::size_t i = static_cast<std::size_t>(minute - 1);
        if (out.firstPartedMinute == 0 && (i >= replay.minuteHashes.size() || replay.minuteHashes[i] != hash))
            out.firstPartedMinute = minute;
    }
    out.finalHash = StateHashNow();
    return out;
}

void GameSession::RestartLevel() {
    LevelManager* levels = scene_->levelManager.get();
    if (!levels) return;
    if (recording_) restartPending_ = true;
    // The level being played, built again at once, without the wait a fall has.
    levels->RestartPlayedLevel();
}

std::int32_t GameSession::levelBuilds() const {
    const RunRecorder* recorder = recorder_.get();
    return recorder ? recorder->generations : 0;
}

RunSummary GameSession::Summary() {
    RunSummary s = Summarize(*world_, *scene_, recorder_.get());
    s.frames += framesBefore_;
    s.seconds += secondsBefore_;
    if (autoPlayer_) s.activity = autoPlayer_->activity();
    return s;
}

}  // namespace outpost::session
