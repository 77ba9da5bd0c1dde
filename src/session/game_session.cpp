#include "session/game_session.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "autoplay/auto_player.h"
#include "content/content_loader.h"
#include "content/publisher_settings_loader.h"
#include "scene/scene_builder.h"
#include "core/global_var.h"
#include "core/level_manager.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/storage.h"
#include "platform/game_object.h"
#include "platform/world.h"

namespace outpost::content {

std::unique_ptr<GameSession> GameSession::Create(const SessionOptions& options, ContentRegistry registry,
                                                 std::vector<ContentError>& errors) {
    const std::string dir = options.contentDir.empty() ? DefaultContentDir() : options.contentDir;
    LoadResult loaded = LoadContent(dir, registry);
    // The publisher SDK's settings asset is checked with the rest of the content.
    const bool publisherOk = InstallPublisherSettings(dir, loaded.errors);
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

    s->world_ = std::make_unique<engine::World>();
    s->scene_ = BuildGameScene(*s->world_, s->content_, s->registry_);
    auto* recorder = s->world_->CreateGameObject("RunRecorder")->AddComponent<RunRecorder>();
    recorder->Subscribe();
    s->recorder_ = recorder;
    s->scene_->recorder = recorder;
    return s;
}

GameSession::~GameSession() {
    // The scene first: its behaviours may still read the content and the registry.
    if (world_) world_->SetInputSource(nullptr);
    world_.reset();
    scene_.reset();
}

void GameSession::SetInputTimeline(std::vector<engine::ScriptedInput::Entry> entries) {
    autoPlayer_ = nullptr;
    input_ = std::make_unique<engine::ScriptedInput>(std::move(entries));
    world_->SetInputSource(input_.get());
}

void GameSession::SetAutoPlay() {
    auto player = std::make_unique<AutoPlayer>(*world_, *scene_);
    autoPlayer_ = player.get();
    input_ = std::move(player);
    world_->SetInputSource(input_.get());
}

bool GameSession::SetStartLevel(std::int32_t index) {
    if (index < 0 || index >= static_cast<std::int32_t>(content_.levels.size()) || world_->frameCount() > 0) return false;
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
        const float length = clock_->Next(builds != buildsSeen_);
        buildsSeen_ = builds;
        Advance(length);
        elapsed += length;
    } while (elapsed < seconds - 1e-9);
}

void GameSession::SetFrameProfile(const FrameProfile& profile) {
    clock_ = std::make_unique<FrameClock>(profile, seed_);
    buildsSeen_ = world_->frameCount() > 0 ? levelBuilds() : 0;
}

void GameSession::StepFrame(float seconds) { Advance(seconds); }

void GameSession::Advance(float seconds) {
    if (!recording_) {
        world_->Step(seconds);
        return;
    }
    const double before = world_->time();
    world_->Step(seconds);
    // What the world stepped (it takes no frame longer than its cap), so the record replays it.
    recording_->frames.push_back(FrameOf(world_->unscaledDeltaTime(), engine::Input::state(), restartPending_));
    restartPending_ = false;
    if (std::floor(world_->time() / 60.0) > std::floor(before / 60.0)) recording_->minuteHashes.push_back(StateHashNow());
}

std::uint64_t GameSession::StateHashNow() { return StateHash(*world_, *scene_); }

bool GameSession::StartRecording() {
    if (world_->frameCount() > 0 || !GlobalVar::SeedForRuns()) return false;
    recording_ = std::make_unique<Replay>();
    recording_->seed = seed_;
    recording_->contentDigest = contentDigest_;
    recording_->startLevel = GlobalVar::level;
    return true;
}

bool GameSession::RecordFull() const {
    return recording_ && RecordBytes(recording_->frames.size() + 1, world_->time() + 60.0) > kMaxReplayBytes;
}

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
    // The level cycle's own "arrows off, build the level at the reached index", without the wait
    // a fall has.
    levels->LoadNextLevel();
}

std::int32_t GameSession::levelBuilds() const {
    const RunRecorder* recorder = recorder_.get();
    return recorder ? recorder->generations : 0;
}

RunSummary GameSession::Summary() {
    RunSummary s = Summarize(*world_, *scene_);
    if (autoPlayer_) s.activity = autoPlayer_->activity();
    return s;
}

}  // namespace outpost::content
