#include "player/player_health.h"

#include "core/game_haptics.h"
#include "core/game_sound.h"
#include "core/global_event_manager.h"
#include "core/global_var.h"
#include "hud/progress_bar.h"
#include "platform/time.h"
#include "platform/transform.h"

namespace outpost {

void PlayerHealth::Damage(std::int32_t damage) {
    fullHealth = false;
    health -= damage;
    // The fall has its own sound; a dead character hit again is silent.
    if (health > 0 && damage > 0) {
        PlaySound(GameSound::PlayerHurt, transform().position());
        engine::Vibration::Pulse(kHurtPulseMs);
    }
    if (health <= 0) {
        if (!isDead) Dead();
        // Health stays at 0 while the character is dead, so the blasts that still land before the
        // level comes back cannot leave the next attempt's refill short of full.
        health = 0;
    }
    StartRegeneration();
    if (progressBar) progressBar->FillAmount(static_cast<float>(health), static_cast<float>(maxHealth), true);
}

void PlayerHealth::FullHp() {
    isDead = false;
    Regeneration(maxHealth);
}

void PlayerHealth::Regeneration(std::int32_t healthValue) {
    if (fullHealth) return;
    health += healthValue;
    if (health < maxHealth) {
        if (progressBar) progressBar->FillAmount(static_cast<float>(health), static_cast<float>(maxHealth), true);
    } else {
        fullHealth = true;
        health = maxHealth;
        if (progressBar) progressBar->Show(false);
    }
}

void PlayerHealth::Dead() {
    isDead = true;
    health = 0;
    PlaySound(GameSound::PlayerDeath, transform().position());
    engine::Vibration::Pulse(kFallPulseMs);
    GlobalVar::BattleStart = false;
    GlobalEventManager::PlayerDead();
}

void PlayerHealth::StartRegeneration() {
    if (!isRegeneration) {
        StartCoroutine(Regeneration());
    } else {
        regenerationTimer = regenerationTime;
    }
}

engine::Routine PlayerHealth::Regeneration() {
    // If the routine is ended from outside (the character's object deactivated), the flag must
    // not stay set, or no later hit could ever start healing again.
    struct RunningFlag {
        engine::Ref<PlayerHealth> owner;
        ~RunningFlag() {
            if (owner) owner->isRegeneration = false;
        }
    } running{engine::Ref<PlayerHealth>(this)};

    isRegeneration = true;
    healingTimer = 0.0f;
    regenerationTimer = regenerationTime;
    while (true) {
        if (isDead || fullHealth) {
            running.owner.reset();
            isRegeneration = false;
            co_return;
        }
        regenerationTimer -= engine::Time::deltaTime();
        if (regenerationTimer <= 0.0f) {
            // healingTimer starts at 0, so the first heal comes on the frame the wait is over.
            healingTimer -= engine::Time::deltaTime();
            if (healingTimer <= 0.0f) {
                Regeneration(HealStep);
                healingTimer = healingTimerTickRate;
                if (healparticle) healparticle->Play();
            }
        }
        co_await engine::NextFrame{};
    }
}

}  // namespace outpost
