#include "combat/bullet.h"

#include <array>
#include <cmath>
#include <limits>

#include "core/damageable.h"
#include "core/game_sound.h"
#include "core/object_pooler.h"
#include "platform/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/time.h"

namespace outpost {

namespace {

// Flight progress of a path step, not clamped. A flight of no time (a target standing at the muzzle)
// is past its end as soon as any time has passed; 0 / 0 would give no position at all.
float Progress(float timer, float time) {
    if (time > 0.0f) return timer / time;
    return timer > 0.0f ? std::numeric_limits<float>::infinity() : 0.0f;
}

// A point of a shell's or grenade's arc: across the ground by the clamped progress, at the curve's
// height for the unclamped one. The heights of a and b are not used: the curve carries launch, arc
// and landing.
engine::Vector3 ArcPoint(const engine::AnimationCurve& curve, engine::Vector3 a, engine::Vector3 b, float p) {
    const float t = engine::Clamp01(p);
    return engine::Vector3(a.x + (b.x - a.x) * t, curve.Evaluate(p), a.z + (b.z - a.z) * t);
}

}  // namespace

float Bullet::CalculateDuration(engine::Vector3 spawnPos, engine::Vector3& endPos, engine::Ref<Damageable> target,
                                float projectileSpeed, std::int32_t hitDamage) {
    enemySoldier = target;
    damage = hitDamage;
    // The end point is where the target stands now; the path does not follow him afterwards.
    endPos = target ? target->transform().position() : spawnPos;
    if (!(projectileSpeed > 0.0f)) return 0.0f;
    return glm::length(endPos - spawnPos) / projectileSpeed;
}

void Bullet::SpawnBullet(engine::Vector3 spawnPosition, engine::Ref<Damageable> target, float projectileSpeed,
                         std::int32_t hitDamage, bool hurtsPlayer) {
    engine::Vector3 endPos{0.0f};
    const float time = CalculateDuration(spawnPosition, endPos, target, projectileSpeed, hitDamage);
    // Bullets end at the height their curve gives at the start, not at the target's own height.
    const engine::Vector3 end(endPos.x, animationCurve.Evaluate(0.0f), endPos.z);
    isDamagedPlayer = hurtsPlayer;
    BulletTrajectory(spawnPosition, end, time);
}

void Bullet::SpawnMortar(engine::Vector3 spawnPosition, engine::Ref<Damageable> target, float projectileSpeed,
                         std::int32_t hitDamage, float blastRadius, bool dangerZone, bool hurtsPlayer) {
    engine::Vector3 endPos{0.0f};
    const float time = CalculateDuration(spawnPosition, endPos, target, projectileSpeed, hitDamage);
    isDamagedPlayer = hurtsPlayer;
    if (dangerZone && ObjectPooler::Instance) ObjectPooler::Instance->SpawnDangerZone(endPos, blastRadius, time);
    MortarTrajectory(spawnPosition, endPos, time, blastRadius);
}

void Bullet::SpawnGrenade(engine::Vector3 spawnPosition, engine::Ref<Damageable> target, float projectileSpeed,
                          std::int32_t hitDamage, float blastRadius, float delay, bool dangerZone, bool hurtsPlayer) {
    engine::Vector3 endPos{0.0f};
    const float time = CalculateDuration(spawnPosition, endPos, target, projectileSpeed, hitDamage);
    isDamagedPlayer = hurtsPlayer;
    // The marker warns of the flight only; it has run out by the time the grenade lies still.
    if (dangerZone && ObjectPooler::Instance) ObjectPooler::Instance->SpawnDangerZone(endPos, blastRadius, time);
    GrenadeTrajectory(spawnPosition, endPos, time, delay, blastRadius);
}

void Bullet::SpawnEnviromentBullet(engine::Vector3 a, engine::Vector3 b, float time) {
    isDamagedPlayer = false;
    gameObject().SetActive(true);
    transform().setPosition(a);
    BulletTrajectory(a, b, time);
}

void Bullet::SpawnEnviromentGrenade(engine::Vector3 a, engine::Vector3 b, float time, float blastRadius,
                                    std::int32_t hitDamage) {
    isDamagedPlayer = true;
    damage = hitDamage;
    gameObject().SetActive(true);
    if (ObjectPooler::Instance) ObjectPooler::Instance->SpawnDangerZone(b, blastRadius, time);
    GrenadeTrajectory(a, b, time, EnviromentGrenadeDelay, blastRadius);
}

void Bullet::SpawnEnviromentMortar(engine::Vector3 a, engine::Vector3 b, float time, float blastRadius,
                                   std::int32_t hitDamage) {
    isDamagedPlayer = true;
    damage = hitDamage;
    gameObject().SetActive(true);
    if (ObjectPooler::Instance) ObjectPooler::Instance->SpawnDangerZone(b, blastRadius, time);
    MortarTrajectory(a, b, time, blastRadius);
}

void Bullet::BulletTrajectory(engine::Vector3 a, engine::Vector3 b, float time) {
    StartPath({Path::Kind::Bullet, false, a, b, time});
}

void Bullet::MortarTrajectory(engine::Vector3 a, engine::Vector3 b, float time, float blastRadius) {
    StartPath({Path::Kind::Mortar, false, a, b, time, 0.0f, blastRadius});
}

void Bullet::GrenadeTrajectory(engine::Vector3 a, engine::Vector3 b, float time, float delay, float blastRadius) {
    StartPath({Path::Kind::Grenade, false, a, b, time, 0.0f, blastRadius, delay});
}

void Bullet::StartPath(const Path& path) {
    StopAllCoroutines();
    path_ = path;
    StartFrameStep([](engine::Behaviour& self) { return static_cast<Bullet&>(self).StepPath(); });
}

bool Bullet::StepPath() {
    Path& p = path_;
    if (p.landed) {
        // Lies where it landed, then bursts there.
        if (engine::Time::timeAsDouble() + 1e-9 < p.burstAt) return true;
        SpawnExplosion(ObjectPooler::GrenadeExplosion);
        PlaySound(GameSound::GrenadeBurst, transform().position());
        DamageAoE(p.radius);
        return false;
    }
    // Strictly greater: the last placement is at the end point, the hit one frame later.
    if (p.timer > p.time) {
        switch (p.kind) {
            case Path::Kind::Bullet:
                Damage();
                return false;
            case Path::Kind::Mortar:
                SpawnExplosion(ObjectPooler::MortarExplosion);
                PlaySound(GameSound::ShellBurst, transform().position());
                DamageAoE(p.radius);
                return false;
            case Path::Kind::Grenade:
                p.landed = true;
                p.burstAt = engine::Time::timeAsDouble() + static_cast<double>(p.delayExplosion);
                return true;
        }
    }
    p.timer += engine::Time::deltaTime();
    switch (p.kind) {
        case Path::Kind::Bullet: {
            const float t = engine::Clamp01(Progress(p.timer, p.time));
            transform().setPosition(p.a + (p.b - p.a) * t);
            break;
        }
        case Path::Kind::Mortar: {
            const engine::Vector3 next = ArcPoint(animationCurve, p.a, p.b, Progress(p.timer, p.time));
            // The shell noses along its path; a step that does not move keeps the last facing.
            const engine::Vector3 way = next - transform().position();
            if (glm::dot(way, way) > 1e-10f) transform().setRotation(engine::LookRotation(way, engine::kUp));
            transform().setPosition(next);
            break;
        }
        case Path::Kind::Grenade:
            transform().setPosition(ArcPoint(animationCurve, p.a, p.b, Progress(p.timer, p.time)));
            break;
    }
    return true;
}

void Bullet::SpawnExplosion(const std::string& tag) {
    // The effect is not kept: its pool's cycle and its own lifetime take care of it.
    if (ObjectPooler::Instance)
        ObjectPooler::Instance->SpawnFromPool(tag, transform().position() + engine::Vector3(0.0f, ExplosionLift, 0.0f),
                                              engine::Identity());
}

void Bullet::Damage() {
    Hide();
    // Hurts the soldier wherever he stands now; a destroyed one is simply missed.
    if (Damageable* target = enemySoldier.get()) target->TakeDamage(damage);
}

void Bullet::DamageAoE(float blastRadius) {
    std::array<engine::Collider*, MaxSoldiersInBurst> found{};
    const int count = engine::Physics::OverlapSphereNonAlloc(transform().position(), blastRadius, found.data(),
                                                             MaxSoldiersInBurst, SoldierLayerMask);
    // Handles, not pointers: a hit soldier's death may take other colliders out of play.
    std::array<engine::Ref<Damageable>, MaxSoldiersInBurst> soldiers{};
    for (int i = 0; i < count; ++i) soldiers[i] = found[i]->gameObject().GetComponent<Damageable>();
    // Every soldier in the blast is hurt, whichever side he is on: the shell does not know who fired it.
    for (int i = 0; i < count; ++i)
        if (Damageable* soldier = soldiers[i].get()) soldier->TakeDamage(damage);
    CheckDamageAoEPlayer(blastRadius);
    Hide();
}

void Bullet::CheckDamageAoEPlayer(float blastRadius) {
    if (!isDamagedPlayer) return;
    std::array<engine::Collider*, 1> found{};
    const int count =
        engine::Physics::OverlapSphereNonAlloc(transform().position(), blastRadius, found.data(), 1, PlayerLayerMask);
    if (count < 1) return;
    // Once per burst, by the same damage each soldier takes.
    if (auto* player = found[0]->gameObject().GetComponent<Damageable>()) player->TakeDamage(damage);
}

void Bullet::Hide() { gameObject().SetActive(false); }

}  // namespace outpost
