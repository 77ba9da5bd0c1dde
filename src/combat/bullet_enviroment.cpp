#include "combat/bullet_enviroment.h"

#include <string>

#include "combat/bullet.h"
#include "combat/weapon_kinds.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/random.h"

namespace outpost {

void BulletEnviroment::Awake() {
    RegisterMethod(SpawnBulletMethod, [this] { SpawnBullet(); });
}

void BulletEnviroment::Start() {
    // Each source draws its own first delay, so sources of one level do not fire in step.
    const float firstDelay = engine::Random::Range(0.0f, recharge);
    InvokeRepeating(SpawnBulletMethod, firstDelay, recharge);
}

void BulletEnviroment::OnDisable() { CancelSpawnBullet(); }

void BulletEnviroment::OnDestroy() { CancelSpawnBullet(); }

void BulletEnviroment::SpawnBullet() {
    if (points.size() < 2 || !points[0] || !points[1] || !bullet) {
        engine::Log::Warning("BulletEnviroment '" + gameObject().name() +
                             "' needs two markers and its own projectile; the shot is skipped");
        return;
    }
    // The markers may move: their positions at the moment of the shot count.
    const engine::Vector3 a = points[0]->position();
    const engine::Vector3 b = points[1]->position();
    // A kind no source fires (scripted machine-gun fire): the schedule runs silently.
    if (auto launch = WeaponKindOf(weaponType).launchFromSource) launch(*bullet, a, b, timeFly, radius, damage);
}

void BulletEnviroment::CancelSpawnBullet() { CancelInvoke(SpawnBulletMethod); }

}  // namespace outpost
