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
}

void ScreenShake::Kick(float size) {
    if (enabled && engine::ScreenShakeSetting::enabled()) amplitude_ = std::min(maxShake, std::max(amplitude_, size));
}

void ScreenShake::WatchBlasts() {
    if (!pooler || !player) return;
    // A blast is new when it shows now and did not at the last look (pooled copies are reused, so
    // each copy is followed by its slot, not by its place in the queue).
    const std::string* tags[2] = {&ObjectPooler::MortarExplosion, &ObjectPooler::GrenadeExplosion};
    for (int k = 0; k < 2; ++k) {
        const auto it = pooler->poolDictionary.find(*tags[k]);
        if (it == pooler->poolDictionary.end()) continue;
        const PoolQueue& queue = it->second;
        std::vector<unsigned char>& shown = shown_[k];
        if (shown.size() != queue.size()) shown.assign(queue.size(), 0);
        for (std::size_t slot = 0; slot < queue.size(); ++slot) {
            const engine::GameObject* blast = queue.AtSlot(slot);
            const bool now = blast && blast->activeSelf();
            const bool before = shown[slot] != 0;
            shown[slot] = now ? 1 : 0;
            if (!now || before) continue;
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
