#pragma once
// A scripted fire source of a level: shoots or shells along a fixed line on a timer, whatever
// the battle does. It re-launches its own projectile from points[0] to points[1] every
// `recharge` seconds, after a first random delay in [0, recharge]. It falls silent for good when
// deactivated (the level's completion switches the fire-source group off) or destroyed.
#include <cstdint>
#include <vector>

#include "combat/weapon.h"
#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/transform.h"

namespace outpost {

class Bullet;

class BulletEnviroment : public engine::Behaviour {
  public:
    static inline const std::string SpawnBulletMethod = "SpawnBullet";  // the scheduled method's name

    std::int32_t damage = 0;  // content: [health points] to each soldier and the player in a burst
    float recharge = 0.0f;    // content: [seconds, > timeFly (+1 for grenades)] between shots
    float timeFly = 0.0f;     // content: [seconds] flight time of every shot
    float radius = 0.0f;      // content: [world units] blast radius of grenades and shells
    std::vector<engine::Ref<engine::Transform>> points;  // content: [0] start of every shot, [1] its end
    WeaponType weaponType = WeaponType::Riffle;          // content: which kind of shot
    engine::Ref<Bullet> bullet;                          // content: the source's own projectile

    void Awake() override;      // registers "SpawnBullet"
    void Start() override;      // the schedule, once in the source's life
    void OnDisable() override;  // CancelSpawnBullet
    void OnDestroy() override;  // CancelSpawnBullet

    // One shot along the markers' current positions.
    void SpawnBullet();
    // Every pending and repeated "SpawnBullet" of this source cancelled.
    void CancelSpawnBullet();
};

}  // namespace outpost
