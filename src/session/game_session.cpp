#include "session/game_session.h"

#include <chrono>
#include <cmath>

#include "autoplay/auto_player.h"
#include "content/content_loader.h"
#include "content/publisher_settings_loader.h"
#include "scene/scene_builder.h"
#include "core/global_var.h"
#include "core/level_manager.h"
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
        const auto frames = static_cast<long long>(std::llround(seconds * 60.0));
        for (long long i = 0; i < frames; ++i) world_->Step(1.0f / 60.0f);
        return;
    }
    // Real time, not game time, so a frozen game (time scale 0) still ends its run.
    double elapsed = 0.0;
    do {
        const std::int32_t builds = levelBuilds();
        const float length = clock_->Next(builds != buildsSeen_);
        buildsSeen_ = builds;
        world_->Step(length);
        elapsed += length;
    } while (elapsed < seconds - 1e-9);
}

void GameSession::SetFrameProfile(const FrameProfile& profile) {
    clock_ = std::make_unique<FrameClock>(profile, seed_);
    buildsSeen_ = world_->frameCount() > 0 ? levelBuilds() : 0;
}

void GameSession::StepFrame(float seconds) { world_->Step(seconds); }

void GameSession::RestartLevel() {
    LevelManager* levels = scene_->levelManager.get();
    if (!levels) return;
    levels->StopHelpIndicators();
    levels->GenerateNewLevel();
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
