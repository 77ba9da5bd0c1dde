/*
 * Turns drops in the player's health and newly shown blasts into one decaying amplitude, and
 * writes it to the main camera as a two-axis wobble. Update gathers the kicks first and only then
 * fades the amplitude, so a kick already shows in the frame that finds it.
 */
#include "readout/screen_shake.h"

#include <algorithm>
#include <cmath>

#include "combat/weapon_kinds.h"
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
    // Kicks don't add up: the strongest wins, so 0.25 during a 0.35 shake changes nothing.
    if (enabled && engine::ScreenShakeSetting::enabled()) amplitude_ = std::min(maxShake, std::max(amplitude_, size));
}

void ScreenShake::WatchBlasts() {
    if (!pooler || !player) return;
    // A blast is new when its pool handed the copy out since the last look and it still shows.
    const std::vector<WeaponKind>& kinds = WeaponKinds();
    handedOut_.resize(kinds.size(), 0);
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        if (!kinds[k].blast()) continue;
        const auto it = pooler->poolDictionary.find(*kinds[k].blastTag);
        if (it == pooler->poolDictionary.end()) continue;
        const PoolQueue& queue = it->second;
        const std::uint64_t since = queue.handedOut() - handedOut_[k];
        handedOut_[k] = queue.handedOut();
        // The last `fresh` entries are taken as the new ones: 3 handed out from a queue of 20
        // gives indices 17 to 19. The cap keeps the start index from wrapping below zero.
        const std::size_t fresh = static_cast<std::size_t>(std::min<std::uint64_t>(since, queue.size()));
        for (std::size_t i = queue.size() - fresh; i < queue.size(); ++i) {
            const engine::GameObject* blast = queue.At(i);
            if (!blast || !blast->activeSelf()) continue;
            const float d = glm::length(blast->transform().position() - player->transform().position());
            // Fades linearly: 3 units away with a reach of 12 gives 0.25 * 0.75 = 0.1875.
            if (d < blastReach) Kick(blastKick * (1.0f - d / blastReach));
        }
    }
}

void ScreenShake::Update() {
    if (player && player->playerHealth) {
        const std::int32_t health = player->playerHealth->health;
        // A negative lastHealth_ means no reading yet, so the first one can't count as a hit.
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
