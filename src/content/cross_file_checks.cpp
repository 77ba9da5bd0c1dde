// The checks that need several content files at once: the weapons' firing clips and the battle's pools.
#include "content/reader_parts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "buildings/armory.h"
#include "combat/weapon_kinds.h"
#include "content/content_loader.h"
#include "core/game_types.h"

namespace outpost::content {

namespace {

// How many events of a clip fire the weapon.
int FiringEvents(const engine::AnimationClip& clip) {
    return static_cast<int>(std::count_if(clip.events.begin(), clip.events.end(), [](const engine::AnimationEvent& e) {
        return e.function == "Shot" || e.function == "ShotWithHideWeapon";
    }));
}

}  // namespace

// A weapon's carrier fires only from the events of his animation's clip.
void CheckWeaponAnimations(const GameContent& g, ErrorSink& sink) {
    const engine::ControllerPtr soldier = g.animations.FindController("soldier");
    if (!soldier) {
        sink.Add("/weapons", "needs the controller \"soldier\" of animation.json, which soldiers' animators use");
        return;
    }
    for (std::size_t i = 0; i < g.weapons.size(); ++i) {
        const int value = SoldierAnimationValue(g.weapons[i].animation);
        if (value < 0) continue;
        auto it = soldier->states.find(value);
        if (it == soldier->states.end() || !it->second || FiringEvents(*it->second) == 0)
            sink.Add(ChildPath(ChildPath("/weapons", i), "animation"),
                     "plays a clip with no Shot or ShotWithHideWeapon event in animation.json: its carrier would never "
                     "fire");
    }
}

namespace {

// Copies of one pool that can be in use at once, from one shooter: the shots of his clip that fall
// within `busy` seconds (a copy is in use from its shot until its flight, lying or effect is over).
int CopiesPerShooter(const engine::AnimationClip& clip, float busy) {
    const int perLoop = FiringEvents(clip);
    if (perLoop == 0) return 0;
    // Every loop that overlaps a window of `busy` seconds, counted whole.
    const int loops = static_cast<int>(std::ceil(busy / clip.length)) + 1;
    return loops * perLoop;
}

struct PoolDemand {
    int copies = 0;
    std::string why;
};

}  // namespace

// The pools' cycles hand a copy out again after `size` shots, whatever it is doing. For each level,
// the worst case: every shooter of the level firing at the farthest target at once.
void CheckBattlePools(const GameContent& g, ErrorSink& sink) {
    const engine::ControllerPtr soldier = g.animations.FindController("soldier");
    if (!soldier || g.weapons.size() != kWeaponTypes.size()) return;
    auto clipOf = [&](const WeaponContent& w) -> const engine::AnimationClip* {
        const int value = SoldierAnimationValue(w.animation);
        auto it = soldier->states.find(value);
        return it == soldier->states.end() ? nullptr : it->second.get();
    };
    auto sizeOf = [&](std::string_view tag, std::size_t& index) -> int {
        for (std::size_t i = 0; i < g.pools.size(); ++i)
            if (g.pools[i].tag == tag) return index = i, g.pools[i].size;
        return -1;
    };
    constexpr float kEffectTime = 1.5f;    // [s] an explosion effect's copy counts as busy this long
    constexpr float kMuzzleHeight = 2.0f;  // [units] added to horizontal distances
    for (const LevelContent& level : g.levels) {
        if (level.enemies.empty()) continue;
        // The farthest shot: any allied position to any enemy, either way.
        float farthest = 0.0f;
        std::vector<engine::Vector3> allies = level.soldierPositions;
        allies.insert(allies.end(), level.mortarPositions.begin(), level.mortarPositions.end());
        for (const auto& a : allies)
            for (const auto& e : level.enemies) {
                const float dx = a.x - e.position.x, dz = a.z - e.position.z;
                farthest = std::max(farthest, std::sqrt(dx * dx + dz * dz) + kMuzzleHeight);
            }
        std::map<std::string, PoolDemand> demand;
        auto add = [&](const std::string& tag, int copies) { demand[tag].copies += copies; };
        auto shooter = [&](const WeaponContent& w, int count) {
            const engine::AnimationClip* clip = clipOf(w);
            if (!clip || count <= 0) return;
            const float flight = farthest / w.speed;
            const WeaponKind* kind = FindWeaponKind(w.type);
            if (!kind) return;
            // A projectile is busy for its flight and its time on the ground.
            add(kind->projectileTag, count * CopiesPerShooter(*clip, flight + kind->lying + 0.05f));
            if (kind->blast()) {
                add(*kind->blastTag, count * CopiesPerShooter(*clip, kEffectTime));
                if (w.settings.showDangerZone) add("DangerZoneParticle", count * CopiesPerShooter(*clip, flight));
            }
        };
        auto weapon = [&](std::string_view type) -> const WeaponContent& {
            for (const auto& w : g.weapons)
                if (w.type == type) return w;
            return g.weapons.front();
        };
        // Allies on battle positions may carry any rifle or grenade; on mortar positions, mortars.
        const int n = static_cast<int>(level.soldierPositions.size());
        int worstLine = 0;
        std::string worstName(EnumName(Armory::kWeaponsByLevel.front()));
        for (WeaponType armed : Armory::kWeaponsByLevel) {
            const std::string_view t = EnumName(armed);
            const WeaponContent& w = weapon(t);
            const engine::AnimationClip* clip = clipOf(w);
            const int c = clip ? CopiesPerShooter(*clip, farthest / w.speed) : 0;
            if (c > worstLine) worstLine = c, worstName = std::string(t);
        }
        shooter(weapon(worstName), n);
        // A line of grenadiers throws at most this many; mortar gunners stand on mortar positions.
        shooter(weapon(EnumName(WeaponFor(SoldierClass::Grenadier, WeaponType::Riffle))), n);
        shooter(weapon(EnumName(WeaponFor(SoldierClass::MortarGunner, WeaponType::Riffle))),
                static_cast<int>(level.mortarPositions.size()));
        for (const EnemyContent& e : level.enemies) shooter(weapon(e.weapon), 1);
        // Scripted sources own their projectile but take effects and markers from the pools.
        for (const FireSourceContent& f : level.fireSources) {
            const WeaponKind* kind = FindWeaponKind(f.weapon);
            if (!kind || !kind->blast()) continue;
            const int shots = static_cast<int>(std::ceil(kEffectTime / f.recharge)) + 1;
            add(*kind->blastTag, shots);
            add("DangerZoneParticle", static_cast<int>(std::ceil(f.timeFly / f.recharge)) + 1);
        }
        for (const auto& [tag, d] : demand) {
            std::size_t index = 0;
            const int size = sizeOf(tag, index);
            if (size >= 0 && size < d.copies)
                sink.Add(ChildPath(ChildPath("/pools", index), "size"),
                         "is too small for levels/" + level.file + ": with every soldier firing at once up to " +
                             std::to_string(d.copies) + " copies of \"" + tag +
                             "\" are in use, and the pool's cycle would take one back in flight (need at least " +
                             std::to_string(d.copies) + ", got " + std::to_string(size) + ")");
        }
    }
}

}  // namespace outpost::content
