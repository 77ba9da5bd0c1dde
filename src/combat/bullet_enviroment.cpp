#include "combat/bullet_enviroment.h"

#include <string>

#include "combat/projectile_system.h"
#include "combat/weapon_kinds.h"
#include "core/game_sound.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/random.h"

namespace outpost {

void BulletEnviroment::Awake() {
    RegisterMethod(SpawnBulletMethod, [this] { SpawnBullet(); });
}

bool BulletEnviroment::TakeProjectilePlace(const WeaponKind& kind) {
    if (projectilePlace_ >= 0 || !kind.launchFromSource) return projectilePlace_ >= 0;
    if (ProjectileSystem* projectiles = ProjectileSystem::Instance.get())
        projectilePlace_ = projectiles->AddSourcePlace(projectiles->FindLook(kind.projectileTemplate), restPosition);
    return projectilePlace_ >= 0;
}

void BulletEnviroment::Start() {
    TakeProjectilePlace(WeaponKindOf(weaponType));
    // Each source draws its own first delay, so sources of one level do not fire in step.
    const float firstDelay = engine::Random::Range(0.0f, recharge);
    InvokeRepeating(SpawnBulletMethod, firstDelay, recharge);
}

void BulletEnviroment::OnDisable() {
    CancelSpawnBullet();
    // The shot under way goes with the source.
    if (ProjectileSystem* projectiles = ProjectileSystem::Instance.get()) projectiles->Cancel(projectilePlace_);
}

void BulletEnviroment::OnDestroy() {
    CancelSpawnBullet();
    if (ProjectileSystem* projectiles = ProjectileSystem::Instance.get()) projectiles->ReleasePlace(projectilePlace_);
    projectilePlace_ = -1;
}

void BulletEnviroment::SpawnBullet() {
    ProjectileSystem* projectiles = ProjectileSystem::Instance.get();
    const WeaponKind& kind = WeaponKindOf(weaponType);
    if (points.size() < 2 || !points[0] || !points[1] || (kind.launchFromSource && !TakeProjectilePlace(kind))) {
        engine::Log::Warning("BulletEnviroment '" + gameObject().name() +
                             "' needs two markers and its own projectile; the shot is skipped");
        return;
    }
    // The markers may move: their positions at the moment of the shot count.
    const engine::Vector3 a = points[0]->position();
    const engine::Vector3 b = points[1]->position();
    // A kind no source fires (scripted machine-gun fire): the schedule runs silently.
    if (!kind.launchFromSource) return;
    PlaySound(kind.shotSound, a);
    kind.launchFromSource(*projectiles, kind, projectilePlace_, a, b, timeFly, radius, damage);
}

void BulletEnviroment::CancelSpawnBullet() { CancelInvoke(SpawnBulletMethod); }

}  // namespace outpost
