#pragma once
// Every projectile of the game: rifle and machine-gun bullets, mortar shells, grenades. Which
// launch starts it decides what it does. A launch fixes the end point and the flight time, then a
// path routine on the projectile's own object moves it once per frame and, one frame after the
// last placement, deals the hit: a bullet hurts the soldier it was fired at, a shell or grenade
// bursts and hurts up to ten soldiers around it and, when launched so, the player.
// Nothing here aims, collides or steers: the hit is decided by arrival alone.
// A path is a plain record on the projectile stepped once a frame in the routine pass (a frame
// step, routine_scheduler.h), with no coroutine frame: thousands fly at once in a big battle.
#include <cstdint>
#include <string>

#include "core/game_layers.h"
#include "platform/animation/animation_curve.h"
#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/object.h"

namespace outpost {

class Damageable;

class Bullet : public engine::Behaviour {
  public:
    static constexpr int SoldierLayerMask = game_layers::kSoldier.mask();  // soldiers' colliders
    static constexpr int PlayerLayerMask = game_layers::kPlayer.mask();    // the player's collider
    static constexpr int MaxSoldiersInBurst = 10;                          // the burst's result buffer
    static constexpr float EnviromentGrenadeDelay = 1.0f;                  // [seconds] on the ground
    static constexpr float ExplosionLift = 0.25f;                          // [world units] effect above the burst point

    engine::Ref<Damageable> enemySoldier;  // fired at; set by the aimed launches only
    std::int32_t damage = 0;               // [health points] to the target, or each one in the burst
    bool isDamagedPlayer = false;          // the burst also looks for the player
    // Content: flight progress (0 at launch, 1 at arrival) to absolute world height. Bullets use
    // only its value at 0, the height at which they end.
    engine::AnimationCurve animationCurve;

    // Aimed launches: the pool has already activated the copy and placed it at spawnPosition.
    void SpawnBullet(engine::Vector3 spawnPosition, engine::Ref<Damageable> enemySoldier, float speed,
                     std::int32_t damage, bool isDamagedPlayer);
    void SpawnMortar(engine::Vector3 spawnPosition, engine::Ref<Damageable> enemySoldier, float speed,
                     std::int32_t damage, float radius, bool dangerZone, bool isDamagedPlayer);
    void SpawnGrenade(engine::Vector3 spawnPosition, engine::Ref<Damageable> enemySoldier, float speed,
                      std::int32_t damage, float radius, float delayExplosion, bool dangerZone, bool isDamagedPlayer);

    // Launches of a level's fire source, from a to b in `time` seconds: the bullet hurts nobody;
    // grenade and shell always warn with a marker at b and can hurt the player.
    void SpawnEnviromentBullet(engine::Vector3 a, engine::Vector3 b, float time);
    void SpawnEnviromentGrenade(engine::Vector3 a, engine::Vector3 b, float time, float radius, std::int32_t damage);
    void SpawnEnviromentMortar(engine::Vector3 a, engine::Vector3 b, float time, float radius, std::int32_t damage);

  private:
    // Stores the target and damage; endPos = the target's position now. Returns the flight time.
    float CalculateDuration(engine::Vector3 spawnPos, engine::Vector3& endPos, engine::Ref<Damageable> enemySoldier,
                            float speed, std::int32_t damage);
    // The path under way: what BulletTrajectory, MortarTrajectory and GrenadeTrajectory start.
    struct Path {
        enum class Kind : std::uint8_t { Bullet, Mortar, Grenade };
        Kind kind = Kind::Bullet;
        bool landed = false;          // a grenade lying out its delay
        engine::Vector3 a{0.0f};      // [world] start
        engine::Vector3 b{0.0f};      // [world] end
        float time = 0.0f;            // [seconds] flight time
        float timer = 0.0f;           // [seconds] since launch
        float radius = 0.0f;          // [world units] blast
        float delayExplosion = 0.0f;  // [seconds] a grenade's wait on the ground
        double burstAt = 0.0;         // [game time] a landed grenade's burst
    };
    // A new flight replaces one still under way on this object, so one projectile never flies
    // two paths (and deals two hits) at once.
    void StartPath(const Path& path);
    void BulletTrajectory(engine::Vector3 a, engine::Vector3 b, float time);
    void MortarTrajectory(engine::Vector3 a, engine::Vector3 b, float time, float radius);
    void GrenadeTrajectory(engine::Vector3 a, engine::Vector3 b, float time, float delayExplosion, float radius);
    // One frame of the path; false when it is over.
    bool StepPath();
    Path path_;
    void SpawnExplosion(const std::string& tag);
    void Damage();
    void DamageAoE(float radius);
    void CheckDamageAoEPlayer(float radius);
    void Hide();
};

}  // namespace outpost
