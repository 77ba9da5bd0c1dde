#include "combat/projectile_system.h"

#include <algorithm>
#include <array>
#include <limits>

#include "combat/weapon_kinds.h"
#include "core/damageable.h"
#include "core/game_sound.h"
#include "core/object_pooler.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/routine_scheduler.h"
#include "platform/time.h"
#include "platform/world.h"

namespace outpost {

engine::Ref<ProjectileSystem> ProjectileSystem::Instance;

namespace {

// Flight progress of a step, not clamped. A flight of no time (a target standing at the muzzle)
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

void WarnMissingPool(std::string_view tag) {
    engine::Log::Warning("Pool with tag " + std::string(tag) + " doesn't exist.");
}

}  // namespace

// ---- Set-up -------------------------------------------------------------------------------------

int ProjectileSystem::AddLook(std::string templateName, engine::AnimationCurve curve,
                              const engine::GameObject* prototype) {
    if (const int known = FindLook(templateName); known >= 0) return known;
    Look look;
    look.name = std::move(templateName);
    look.curve = std::move(curve);
    look.model = std::make_unique<engine::ModelInstances>();
    if (prototype) look.model->CopyLook(*prototype);
    looks_.push_back(std::move(look));
    return static_cast<int>(looks_.size() - 1);
}

int ProjectileSystem::FindLook(std::string_view templateName) const {
    for (std::size_t i = 0; i < looks_.size(); ++i)
        if (looks_[i].name == templateName) return static_cast<int>(i);
    return -1;
}

void ProjectileSystem::AddRack(std::string tag, int look, std::int32_t size) {
    if (FindRack(tag)) {
        engine::Log::Warning("ObjectPooler: pool tag '" + tag + "' is configured twice; the second pool is ignored");
        return;
    }
    Rack rack;
    rack.tag = std::move(tag);
    rack.look = look;
    rack.first = static_cast<int>(places_.size());
    rack.size = std::max<std::int32_t>(size, 0);
    for (std::int32_t i = 0; i < rack.size; ++i) places_.push_back(Place{-1, look, true});
    racks_.push_back(std::move(rack));
    // Room for every place flying at once, for as many ended flights again before they are closed
    // up, and for a frame's launches: a battle never grows these in play.
    flights_.reserve(3 * places_.size() + 64);
    batches_.reserve(3 * places_.size() + 64);
    if (look >= 0 && look < static_cast<int>(looks_.size())) {
        Look& l = looks_[static_cast<std::size_t>(look)];
        l.model->placements.reserve(l.model->placements.capacity() + static_cast<std::size_t>(rack.size));
        l.placementFlight.reserve(l.model->placements.capacity());
    }
}

const ProjectileSystem::Rack* ProjectileSystem::FindRack(std::string_view tag) const {
    for (const Rack& r : racks_)
        if (r.tag == tag) return &r;
    return nullptr;
}

bool ProjectileSystem::HasRack(std::string_view tag) const { return FindRack(tag) != nullptr; }

void ProjectileSystem::Awake() { Instance = this; }

void ProjectileSystem::OnDisable() { EndAll(); }

void ProjectileSystem::OnDestroy() {
    EndAll();
    if (Instance == this) Instance = nullptr;
}

// ---- Places -------------------------------------------------------------------------------------

int ProjectileSystem::TakeRackPlace(std::string_view tag) {
    auto it = std::find_if(racks_.begin(), racks_.end(), [&](const Rack& r) { return r.tag == tag; });
    if (it == racks_.end()) {
        WarnMissingPool(tag);
        return -1;
    }
    if (it->size <= 0) {
        engine::Log::Warning("Pool with tag " + std::string(tag) + " has no copies.");
        return -1;
    }
    // Handed out whether or not it is still flying: the rack's size is what keeps that from happening.
    const int place = it->first + it->next;
    it->next = (it->next + 1) % it->size;
    return place;
}

int ProjectileSystem::AddSourcePlace(int look, engine::Vector3 rest) {
    if (look < 0 || look >= static_cast<int>(looks_.size())) return -1;
    int place;
    if (!freePlaces_.empty()) {
        place = freePlaces_.back();
        freePlaces_.pop_back();
    } else {
        place = static_cast<int>(places_.size());
        places_.emplace_back();
        flights_.reserve(3 * places_.size() + 64);
        batches_.reserve(3 * places_.size() + 64);
        engine::ModelInstances& model = *looks_[static_cast<std::size_t>(look)].model;
        model.placements.reserve(model.placements.size() + 1);
    }
    places_[static_cast<std::size_t>(place)] = Place{-1, look, true, rest};
    return place;
}

void ProjectileSystem::ReleasePlace(int place) {
    if (place < 0 || place >= static_cast<int>(places_.size()) || !places_[static_cast<std::size_t>(place)].inUse)
        return;
    Cancel(place);
    places_[static_cast<std::size_t>(place)].inUse = false;
    freePlaces_.push_back(place);
}

void ProjectileSystem::Cancel(int place) {
    if (place < 0 || place >= static_cast<int>(places_.size())) return;
    const std::int32_t flight = places_[static_cast<std::size_t>(place)].flight;
    if (flight >= 0) End(static_cast<std::uint32_t>(flight));
}

// ---- Launches -----------------------------------------------------------------------------------

float ProjectileSystem::CalculateDuration(engine::Vector3 spawnPos, engine::Vector3& endPos,
                                          const engine::Ref<Damageable>& target, float projectileSpeed) {
    // The end point is where the target stands now; the path does not follow him afterwards.
    endPos = target ? target->transform().position() : spawnPos;
    if (!(projectileSpeed > 0.0f)) return 0.0f;
    return glm::length(endPos - spawnPos) / projectileSpeed;
}

void ProjectileSystem::SpawnBullet(std::string_view tag, engine::Vector3 spawnPosition, engine::Ref<Damageable> target,
                                   float projectileSpeed, std::int32_t hitDamage, bool hurtsPlayer) {
    const int place = TakeRackPlace(tag);
    if (place < 0) return;
    Flight f;
    f.kind = Kind::Bullet;
    f.target = target;
    f.damage = hitDamage;
    f.hurtsPlayer = hurtsPlayer;
    engine::Vector3 endPos{0.0f};
    f.time = CalculateDuration(spawnPosition, endPos, target, projectileSpeed);
    // Bullets end at the height their curve gives at the start, not at the target's own height.
    const int look = places_[static_cast<std::size_t>(place)].look;
    const float endHeight = look >= 0 ? looks_[static_cast<std::size_t>(look)].curve.Evaluate(0.0f) : endPos.y;
    f.a = spawnPosition;
    f.b = engine::Vector3(endPos.x, endHeight, endPos.z);
    Launch(place, f, spawnPosition, engine::Identity());
}

void ProjectileSystem::SpawnMortar(const WeaponKind& weapon, engine::Vector3 spawnPosition,
                                   engine::Ref<Damageable> target, float projectileSpeed, std::int32_t hitDamage,
                                   float blastRadius, bool dangerZone, bool hurtsPlayer) {
    LaunchBurst(Kind::Mortar, weapon, spawnPosition, target, projectileSpeed, hitDamage, blastRadius, 0.0f, dangerZone,
                hurtsPlayer);
}

void ProjectileSystem::SpawnGrenade(const WeaponKind& weapon, engine::Vector3 spawnPosition,
                                    engine::Ref<Damageable> target, float projectileSpeed, std::int32_t hitDamage,
                                    float blastRadius, float delay, bool dangerZone, bool hurtsPlayer) {
    LaunchBurst(Kind::Grenade, weapon, spawnPosition, target, projectileSpeed, hitDamage, blastRadius, delay,
                dangerZone, hurtsPlayer);
}

void ProjectileSystem::LaunchBurst(Kind kind, const WeaponKind& weapon, engine::Vector3 spawnPosition,
                                   const engine::Ref<Damageable>& target, float projectileSpeed, std::int32_t hitDamage,
                                   float blastRadius, float delay, bool dangerZone, bool hurtsPlayer) {
    const int place = TakeRackPlace(weapon.projectileTag);
    if (place < 0) return;
    Flight f;
    f.kind = kind;
    f.weapon = &weapon;
    f.target = target;
    f.damage = hitDamage;
    f.hurtsPlayer = hurtsPlayer;
    f.radius = blastRadius;
    f.delayExplosion = delay;
    engine::Vector3 endPos{0.0f};
    f.time = CalculateDuration(spawnPosition, endPos, target, projectileSpeed);
    // A grenade's marker warns of the flight only; it has run out by the time the grenade lies still.
    if (dangerZone && ObjectPooler::Instance) ObjectPooler::Instance->SpawnDangerZone(endPos, blastRadius, f.time);
    f.a = spawnPosition;
    f.b = endPos;
    Launch(place, f, spawnPosition, engine::Identity());
}

void ProjectileSystem::SpawnEnviromentBullet(int place, engine::Vector3 a, engine::Vector3 b, float time) {
    if (place < 0 || place >= static_cast<int>(places_.size())) return;
    Flight f;
    f.kind = Kind::Bullet;
    f.a = a;
    f.b = b;
    f.time = time;
    Launch(place, f, a, places_[static_cast<std::size_t>(place)].restRotation);
}

void ProjectileSystem::SpawnEnviromentGrenade(const WeaponKind& weapon, int place, engine::Vector3 a, engine::Vector3 b,
                                              float time, float blastRadius, std::int32_t hitDamage) {
    LaunchSourceBurst(Kind::Grenade, weapon, place, a, b, time, blastRadius, hitDamage);
}

void ProjectileSystem::SpawnEnviromentMortar(const WeaponKind& weapon, int place, engine::Vector3 a, engine::Vector3 b,
                                             float time, float blastRadius, std::int32_t hitDamage) {
    LaunchSourceBurst(Kind::Mortar, weapon, place, a, b, time, blastRadius, hitDamage);
}

void ProjectileSystem::LaunchSourceBurst(Kind kind, const WeaponKind& weapon, int place, engine::Vector3 a,
                                         engine::Vector3 b, float time, float blastRadius, std::int32_t hitDamage) {
    if (place < 0 || place >= static_cast<int>(places_.size())) return;
    Flight f;
    f.kind = kind;
    f.weapon = &weapon;
    f.hurtsPlayer = true;
    f.damage = hitDamage;
    f.radius = blastRadius;
    f.delayExplosion = kind == Kind::Grenade ? EnviromentGrenadeDelay : 0.0f;
    f.a = a;
    f.b = b;
    f.time = time;
    if (ObjectPooler::Instance) ObjectPooler::Instance->SpawnDangerZone(b, blastRadius, time);
    // Not placed before its first step: it rises from where it lay.
    const Place& p = places_[static_cast<std::size_t>(place)];
    Launch(place, f, p.restPosition, p.restRotation);
}

void ProjectileSystem::Launch(int place, Flight flight, engine::Vector3 position, engine::Quaternion rotation) {
    // Pooled copies under a hidden pool never flew: neither does anything here.
    if (!gameObject().activeInHierarchy()) return;
    Cancel(place);
    Place& p = places_[static_cast<std::size_t>(place)];
    flight.look = p.look;
    flight.place = place;
    flight.live = true;
    flight.lastStep = engine::Time::frameCount();
    flight.batch = CurrentBatch();
    const auto index = static_cast<std::uint32_t>(flights_.size());
    if (flight.look >= 0) {
        Look& look = looks_[static_cast<std::size_t>(flight.look)];
        flight.placement = static_cast<std::uint32_t>(look.model->placements.size());
        look.model->placements.push_back({position, rotation, position, false});
        look.placementFlight.push_back(index);
    }
    flights_.push_back(std::move(flight));
    places_[static_cast<std::size_t>(place)].flight = static_cast<std::int32_t>(index);
    ++live_;
    // The first step runs in the frame of the launch, as a routine's first step runs when started.
    // It only places the projectile: its tracer starts with the second.
    if (!StepFlight(index)) {
        End(index);
        return;
    }
    if (flights_[index].live) PlacementOf(flights_[index]).moved = false;
}

// ---- Frame steps --------------------------------------------------------------------------------

std::uint32_t ProjectileSystem::CurrentBatch() {
    engine::RoutineScheduler& scheduler = world().scheduler();
    // Joining the latest batch keeps the order one routine per flight would have, as long as no
    // other routine was started since that batch's own step, and that step still runs: once the
    // latest batch has ended, an older one would put the flight before routines started after it.
    const bool latestRuns = !batches_.empty() && batches_.back().serial + 1 == nextBatch_ && !batches_.back().ended;
    if (latestRuns && scheduler.startedCount() == startedAtBatch_) return batches_.back().serial;
    if (batches_.empty()) flights_.clear();  // every flight has ended: nothing to keep
    batches_.push_back({nextBatch_++, false});
    openingBatch_ = true;
    StartFrameStep(&ProjectileSystem::StepBatchOf);
    openingBatch_ = false;
    startedAtBatch_ = scheduler.startedCount();
    return batches_.back().serial;
}

bool ProjectileSystem::StepBatchOf(engine::Behaviour& self) { return static_cast<ProjectileSystem&>(self).StepBatch(); }

void ProjectileSystem::BeginPass() {
    // Ended batches and flights are closed up while no pass walks them; the flights only once
    // most of them have ended, so a frame in which a few land does not move every record.
    std::erase_if(batches_, [](const Batch& b) { return b.ended; });
    batchCursor_ = 0;
    flightCursor_ = 0;
    const std::size_t ended = flights_.size() - live_;
    if (ended <= 64 || ended * 2 <= flights_.size()) return;
    std::size_t w = 0;
    for (std::size_t r = 0; r < flights_.size(); ++r) {
        if (!flights_[r].live) continue;
        if (w != r) {
            flights_[w] = std::move(flights_[r]);
            Flight& f = flights_[w];
            places_[static_cast<std::size_t>(f.place)].flight = static_cast<std::int32_t>(w);
            if (f.look >= 0)
                looks_[static_cast<std::size_t>(f.look)].placementFlight[f.placement] = static_cast<std::uint32_t>(w);
        }
        ++w;
    }
    flights_.resize(w);
}

bool ProjectileSystem::StepBatch() {
    // The launch that opened the batch steps its own flight.
    if (openingBatch_) return true;
    const std::uint64_t frame = engine::Time::frameCount();
    if (frame != passFrame_) {
        passFrame_ = frame;
        BeginPass();
    }
    // The scheduler steps the batches in the order they were started, each once a pass.
    if (batchCursor_ >= batches_.size()) return false;
    const std::size_t batchIndex = batchCursor_++;
    const std::uint32_t serial = batches_[batchIndex].serial;
    while (flightCursor_ < flights_.size() && flights_[flightCursor_].batch < serial) ++flightCursor_;
    bool more = false;
    while (flightCursor_ < flights_.size() && flights_[flightCursor_].batch == serial) {
        const auto index = static_cast<std::uint32_t>(flightCursor_++);
        Flight& f = flights_[index];
        if (!f.live) continue;
        // Launched during this pass: its next step is in the next frame's.
        if (f.lastStep == frame) {
            more = true;
            continue;
        }
        f.lastStep = frame;
        if (StepFlight(index)) {
            more = more || flights_[index].live;
        } else {
            End(index);
        }
    }
    // Hits may have launched flights meanwhile: batches only grow at the end during a pass.
    batches_[batchIndex].ended = !more;
    return more;
}

engine::ModelInstances::Placement& ProjectileSystem::PlacementOf(const Flight& f) {
    return looks_[static_cast<std::size_t>(f.look)].model->placements[f.placement];
}

bool ProjectileSystem::StepFlight(std::uint32_t index) {
    Flight& f = flights_[index];
    if (f.look < 0) return false;
    engine::ModelInstances::Placement& at = PlacementOf(f);
    if (f.landed) {
        // Lies where it landed, then bursts there.
        if (engine::Time::timeAsDouble() + 1e-9 < f.burstAt) return true;
        Burst(f, at.position);
        return false;
    }
    // Strictly greater: the last placement is at the end point, the hit one frame later.
    if (f.timer > f.time) {
        switch (f.kind) {
            case Kind::Bullet: {
                // Hurts the soldier wherever he stands now; a destroyed one is simply missed.
                const engine::Ref<Damageable> target = f.target;
                const std::int32_t damage = f.damage;
                End(index);
                if (Damageable* soldier = target.get()) soldier->TakeDamage(damage);
                return false;
            }
            case Kind::Mortar:
                Burst(f, at.position);
                return false;
            case Kind::Grenade:
                f.landed = true;
                f.burstAt = engine::Time::timeAsDouble() + static_cast<double>(f.delayExplosion);
                at.previous = at.position;
                at.moved = false;
                return true;
        }
    }
    f.timer += engine::Time::deltaTime();
    const engine::Vector3 from = at.position;
    const Look& look = looks_[static_cast<std::size_t>(f.look)];
    switch (f.kind) {
        case Kind::Bullet: {
            const float t = engine::Clamp01(Progress(f.timer, f.time));
            at.position = f.a + (f.b - f.a) * t;
            break;
        }
        case Kind::Mortar: {
            const engine::Vector3 next = ArcPoint(look.curve, f.a, f.b, Progress(f.timer, f.time));
            // The shell noses along its path; a step that does not move keeps the last facing.
            const engine::Vector3 way = next - from;
            if (glm::dot(way, way) > 1e-10f) at.rotation = engine::LookRotation(way, engine::kUp);
            at.position = next;
            break;
        }
        case Kind::Grenade:
            at.position = ArcPoint(look.curve, f.a, f.b, Progress(f.timer, f.time));
            break;
    }
    at.previous = from;
    at.moved = true;
    return true;
}

void ProjectileSystem::End(std::uint32_t index) {
    Flight& f = flights_[index];
    if (!f.live) return;
    f.live = false;
    --live_;
    Place& p = places_[static_cast<std::size_t>(f.place)];
    if (p.flight == static_cast<std::int32_t>(index)) p.flight = -1;
    if (f.look >= 0) {
        // The placement goes; the model's last one takes its slot.
        Look& look = looks_[static_cast<std::size_t>(f.look)];
        auto& placements = look.model->placements;
        p.restPosition = placements[f.placement].position;
        p.restRotation = placements[f.placement].rotation;
        const std::uint32_t last = static_cast<std::uint32_t>(placements.size() - 1);
        if (f.placement != last) {
            placements[f.placement] = placements[last];
            const std::uint32_t moved = look.placementFlight[last];
            look.placementFlight[f.placement] = moved;
            flights_[moved].placement = f.placement;
        }
        placements.pop_back();
        look.placementFlight.pop_back();
    }
    f.target = {};
}

void ProjectileSystem::EndAll() {
    for (std::uint32_t i = 0; i < flights_.size(); ++i) End(i);
    flights_.clear();
    // Their frame steps end with this behaviour's routines.
    batches_.clear();
    batchCursor_ = flightCursor_ = 0;
}

// ---- Hits ---------------------------------------------------------------------------------------

void ProjectileSystem::SpawnExplosion(const std::string& tag, engine::Vector3 at) {
    // The effect is not kept: its pool's cycle and its own lifetime take care of it.
    if (ObjectPooler::Instance)
        ObjectPooler::Instance->SpawnFromPool(tag, at + engine::Vector3(0.0f, ExplosionLift, 0.0f), engine::Identity());
}

void ProjectileSystem::Burst(const Flight& f, engine::Vector3 at) {
    if (f.weapon && f.weapon->blast()) {
        SpawnExplosion(*f.weapon->blastTag, at);
        PlaySound(f.weapon->blastLook.sound, at);
    }
    DamageAoE(at, f.radius, f.damage, f.hurtsPlayer);
}

void ProjectileSystem::DamageAoE(engine::Vector3 at, float blastRadius, std::int32_t damage, bool hurtsPlayer) {
    std::array<engine::Collider*, MaxSoldiersInBurst> found{};
    const int count =
        engine::Physics::OverlapSphereNonAlloc(at, blastRadius, found.data(), MaxSoldiersInBurst, SoldierLayerMask);
    // Handles, not pointers: a hit soldier's death may take other colliders out of play.
    std::array<engine::Ref<Damageable>, MaxSoldiersInBurst> soldiers{};
    for (int i = 0; i < count; ++i) soldiers[i] = found[i]->gameObject().GetComponent<Damageable>();
    // Every soldier in the blast is hurt, whichever side he is on: the shell does not know who fired it.
    for (int i = 0; i < count; ++i)
        if (Damageable* soldier = soldiers[i].get()) soldier->TakeDamage(damage);
    if (!hurtsPlayer) return;
    std::array<engine::Collider*, 1> player{};
    if (engine::Physics::OverlapSphereNonAlloc(at, blastRadius, player.data(), 1, PlayerLayerMask) < 1) return;
    // Once per burst, by the same damage each soldier takes.
    if (auto* health = player[0]->gameObject().GetComponent<Damageable>()) health->TakeDamage(damage);
}

// ---- Readouts -----------------------------------------------------------------------------------

std::size_t ProjectileSystem::InFlight() const { return live_; }

std::size_t ProjectileSystem::InFlight(std::string_view tag) const {
    const Rack* rack = FindRack(tag);
    if (!rack) return 0;
    std::size_t n = 0;
    for (std::int32_t i = 0; i < rack->size; ++i) n += places_[static_cast<std::size_t>(rack->first + i)].flight >= 0;
    return n;
}

std::vector<ProjectileSystem::FlightView> ProjectileSystem::Flights() const {
    std::vector<FlightView> out;
    for (const Flight& f : flights_) {
        if (!f.live || f.look < 0) continue;
        const auto& at = looks_[static_cast<std::size_t>(f.look)].model->placements[f.placement];
        out.push_back({f.kind, at.position, at.rotation, f.landed, f.place});
    }
    return out;
}

std::vector<ProjectileSystem::FlightView> ProjectileSystem::Flights(std::string_view tag) const {
    std::vector<FlightView> out;
    const Rack* rack = FindRack(tag);
    if (!rack) return out;
    for (const FlightView& v : Flights())
        if (v.place >= rack->first && v.place < rack->first + rack->size) out.push_back(v);
    return out;
}

std::optional<ProjectileSystem::FlightView> ProjectileSystem::FlightOn(int place) const {
    if (place < 0 || place >= static_cast<int>(places_.size())) return std::nullopt;
    const std::int32_t index = places_[static_cast<std::size_t>(place)].flight;
    if (index < 0) return std::nullopt;
    const Flight& f = flights_[static_cast<std::size_t>(index)];
    const auto& at = looks_[static_cast<std::size_t>(f.look)].model->placements[f.placement];
    return FlightView{f.kind, at.position, at.rotation, f.landed, f.place};
}

const engine::ModelInstances* ProjectileSystem::Model(int look) const {
    if (look < 0 || look >= static_cast<int>(looks_.size())) return nullptr;
    return looks_[static_cast<std::size_t>(look)].model.get();
}

}  // namespace outpost
