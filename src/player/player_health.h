#pragma once
// The player character's health: hits from blasts, death at 0, and self-healing that starts
// 5 seconds after the last hit (50 points every 0.5 s) until full. The bar over the character is
// shown while it is hurt.
#include <cstdint>

#include "core/damageable.h"
#include "platform/animation/particle_system.h"
#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace outpost {

class ProgressBar;

class PlayerHealth : public Damageable {
  public:
    static constexpr std::int32_t HealStep = 50;  // [health points] per heal step

    engine::Ref<ProgressBar> progressBar;              // content: the bar over the character
    std::int32_t maxHealth = 100;                      // content: full health, > 0
    std::int32_t health = 0;                           // current health; 0 while dead
    engine::Ref<engine::ParticleSystem> healparticle;  // content: played at each heal step
    bool isDead = false;
    bool fullHealth = false;            // while set, healing is ignored
    bool isRegeneration = false;        // the regeneration routine runs
    float regenerationTimer = 0.0f;     // [seconds] left before healing starts
    float regenerationTime = 5.0f;      // [seconds] from the last hit to the first heal step
    float healingTimer = 0.0f;          // [seconds] left to the next heal step
    float healingTimerTickRate = 0.5f;  // [seconds] between heal steps

    void Damage(std::int32_t damage);
    void TakeDamage(std::int32_t damage) override { Damage(damage); }
    // Alive again and refilled to maxHealth.
    void FullHp();
    // Adds healthValue, capped at maxHealth (reaching it makes the character full and hides the bar).
    void Regeneration(std::int32_t healthValue);
    void Dead();
    // Starts the regeneration routine, or restarts its wait when it already runs.
    void StartRegeneration();
    // The regeneration routine itself; started by StartRegeneration.
    engine::Routine Regeneration();
};

}  // namespace outpost
