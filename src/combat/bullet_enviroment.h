#pragma once
// A scripted fire source of a level: shoots or shells along a fixed line on a timer, whatever
// the battle does. It re-launches its own projectile (a place of its own among the flights, see
// projectile_system.h) from points[0] to points[1] every `recharge` seconds, after a first random
// delay in [0, recharge]. It falls silent for good when deactivated (the level's completion
// switches the fire-source group off) or destroyed, and a shot then under way ends with it, as a
// projectile inside the switched-off group would.
#include <cstdint>
#include <vector>

#include "combat/weapon.h"
#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/transform.h"

namespace outpost {

struct WeaponKind;

class BulletEnviroment : public engine::Behaviour {
  public:
    static inline const std::string SpawnBulletMethod = "SpawnBullet";  // the scheduled method's name

    std::int32_t damage = 0;  // content: [health points] to each soldier and the player in a burst
    float recharge = 0.0f;    // content: [seconds, > timeFly (+1 for grenades)] between shots
    float timeFly = 0.0f;     // content: [seconds] flight time of every shot
    float radius = 0.0f;      // content: [world units] blast radius of grenades and shells
    std::vector<engine::Ref<engine::Transform>> points;  // content: [0] start of every shot, [1] its end
    WeaponType weaponType = WeaponType::Riffle;          // content: which kind of shot
    engine::Vector3 restPosition{0.0f};  // where its projectile lies before the first shot (the first marker)

    void Awake() override;      // registers "SpawnBullet"
    void Start() override;      // the schedule, once in the source's life
    void OnDisable() override;  // CancelSpawnBullet
    void OnDestroy() override;  // CancelSpawnBullet; its projectile's place is given back

    // One shot along the markers' current positions.
    void SpawnBullet();
    // Every pending and repeated "SpawnBullet" of this source cancelled.
    void CancelSpawnBullet();
    // Its own projectile's place among the flights (projectile_system.h); -1 before it has one.
    int projectilePlace() const { return projectilePlace_; }

  private:
    // Its place among the flights, taken once; false when there are no projectiles to fire.
    bool TakeProjectilePlace(const WeaponKind& kind);
    int projectilePlace_ = -1;  // its own projectile among the flights, taken at the first shot
};

}  // namespace outpost
