#include "readout/screen_shake.h"

#include <algorithm>
#include <cmath>

#include "core/object_pooler.h"
#include "platform/camera/camera.h"
#include "platform/game_object.h"
#include "platform/maths/portable_math.h"
#include "platform/screen_shake_setting.h"
#include "platform/time.h"
#include "player/player_controller.h"
#include "player/player_health.h"

namespace outpost {

void ScreenShake::Start() {
    if (player && player->playerHealth) lastHealth_ = player->playerHealth->health;
    // Room for every explosion copy, so watching them allocates nothing in play.
    std::size_t copies = 0;
    if (pooler)
        for (const auto& [tag, queue] : pooler->poolDictionary) copies += queue.size();
    shownNow_.reserve(copies);
    shownBefore_.reserve(copies);
}

void ScreenShake::Kick(float size) {
    if (enabled && engine::ScreenShakeSetting::enabled()) amplitude_ = std::min(maxShake, std::max(amplitude_, size));
}

void ScreenShake::WatchBlasts() {
    if (!pooler || !player) return;
    // A blast is new when it shows now and did not last frame (pooled copies are reused, so the
    // copies shown are compared, not their places in the queue).
    std::swap(shownBefore_, shownNow_);
    shownNow_.clear();
    for (const std::string* tag : {&ObjectPooler::MortarExplosion, &ObjectPooler::GrenadeExplosion}) {
        const auto it = pooler->poolDictionary.find(*tag);
        if (it == pooler->poolDictionary.end()) continue;
        const PoolQueue& queue = it->second;
        for (std::size_t i = 0; i < queue.size(); ++i) {
            const engine::GameObject* blast = queue.At(i);
            if (!blast || !blast->activeSelf()) continue;
            shownNow_.push_back(blast);
            if (std::find(shownBefore_.begin(), shownBefore_.end(), blast) != shownBefore_.end()) continue;
            const float d = glm::length(blast->transform().position() - player->transform().position());
            if (d < blastReach) Kick(blastKick * (1.0f - d / blastReach));
        }
    }
}

void ScreenShake::Update() {
    if (player && player->playerHealth) {
        const std::int32_t health = player->playerHealth->health;
        if (lastHealth_ >= 0 && health < lastHealth_) Kick(hurtKick);
        lastHealth_ = health;
    }
    WatchBlasts();
    const float dt = engine::Time::deltaTime();
    amplitude_ *= engine::maths::Exp(-decay * dt);
    if (amplitude_ < 0.005f) amplitude_ = 0.0f;
    phase_ += dt;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    // Two wobbles at unrelated rates: a jolt, not a swing.
    camera->shake =
        engine::Vector3(engine::maths::Sin(phase_ * 53.0f), engine::maths::Sin(phase_ * 41.0f + 1.3f), 0.0f) *
        amplitude_;
}

}  // namespace outpost
