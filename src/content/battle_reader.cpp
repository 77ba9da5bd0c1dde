// The battle's parts of the content: soldiers, weapons, projectiles, the flag, fire sources, enemies.
#include "content/reader_parts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "combat/weapon_kinds.h"
#include "content/animation_loader.h"
#include "content/json_settings_reader.h"
#include "core/game_types.h"

namespace outpost::content {

namespace {

// The names of AnimationSoldier, by value, as the controllers use them.
std::vector<std::string_view> SoldierAnimationNames() {
    std::vector<std::string_view> out;
    // The enumeration name must be one that AnimStateEnum knows: for an unknown one it returns an
    // empty span, and no animation name would be left to choose from.
    for (const AnimStateName& n : AnimStateEnum("AnimationSoldier")) out.push_back(n.name);
    return out;
}

}  // namespace

// Gives the enumeration's own value, which need not be the position in the list. Any name that is
// not in the enumeration, an empty one included, gives -1.
int SoldierAnimationValue(std::string_view name) {
    for (const AnimStateName& n : AnimStateEnum("AnimationSoldier"))
        if (n.name == name) return n.value;
    return -1;
}

namespace {

void ReadSoldierTemplate(ObjectReader r, SoldierTemplateContent& t, bool pickedUp) {
    if (!r.ok()) return;
    t.speed = r.Float("speed", PositiveUpTo(kMaxFigureSpeed), t.speed);
    ReadCapsule(r, t.colliderRadius, t.colliderHeight);
    // Only the allied template is read with pickedUp set; for the enemy and the medic this key is
    // not looked at and the radius keeps its default.
    if (pickedUp) t.assistanceRadius = r.OptFloat("assistanceRadius", PositiveUpTo(10)).value_or(t.assistanceRadius);
}

}  // namespace

void ReadSoldiers(ObjectReader r, SoldiersContent& s) {
    if (!r.ok()) return;
    ReadSoldierTemplate(r.Object("allied"), s.allied, true);
    ReadSoldierTemplate(r.Object("enemy"), s.enemy, false);
    ReadSoldierTemplate(r.Object("medic"), s.medic, false);
}

namespace {

// "A, B, C or D".
std::string Alternatives(const std::vector<std::string_view>& names) {
    std::string out;
    // The first name is tested before the last, so a single name comes out bare. Three names build
    // up as "A", then ", B", then " or C", giving "A, B or C".
    for (std::size_t i = 0; i < names.size(); ++i)
        out += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + std::string(names[i]);
    return out;
}

}  // namespace

// An entry's position is its WeaponType, so the list must follow the order of kWeaponTypes. Each
// entry is read in two parts: the members all weapons share, then those that its kind's row reads
// from the same JSON object. Entries with faults are stored too.
void ReadWeapons(ObjectReader& root, GameContent& g) {
    ErrorSink& sink = root.sink();
    const auto animationNames = SoldierAnimationNames();
    const auto weaponModels = WeaponModelNames(WeaponKinds());
    // A weapon's carrier plays one of the rows' firing clips while he fights.
    const auto firingAnimations = FiringAnimationNames(WeaponKinds());
    const std::size_t count =
        root.Array("weapons", true, kWeaponTypes.size(), [&](const Json& v, const std::string& path, std::size_t i) {
            ObjectReader r(v, path, sink);
            if (!r.ok()) return;
            WeaponContent w;
            w.type = r.Enum("type", kWeaponTypes);
            // This branch also guards the next one, which indexes kWeaponTypes[i] and must not run
            // for an entry beyond the table. An empty type is skipped there, so it gets no order
            // fault as well.
            if (i >= kWeaponTypes.size()) {
                std::string kinds;
                for (std::string_view k : kWeaponTypes) kinds += (kinds.empty() ? "" : ", ") + std::string(k);
                sink.Add(path, "is one too many: the list holds one weapon per WeaponType (" + kinds + ")");
            } else if (!w.type.empty() && w.type != kWeaponTypes[i]) {
                sink.Add(r.PathOf("type"), "must be \"" + std::string(kWeaponTypes[i]) + "\": entry " +
                                               std::to_string(i) + " is the weapon of WeaponType " + std::to_string(i) +
                                               " (got \"" + w.type + "\")");
            }
            w.model = r.Enum("model", weaponModels);
            w.animation = r.Enum("animation", animationNames);
            // Checked in two stages: Enum accepts any soldier animation, then this narrows it to
            // the firing ones. A carrier given another clip would play it without ever firing.
            if (!w.animation.empty() &&
                std::find(firingAnimations.begin(), firingAnimations.end(), w.animation) == firingAnimations.end())
                sink.Add(r.PathOf("animation"), "must be a firing animation (" + Alternatives(firingAnimations) +
                                                    "): the carrier fires only from its clip's events (got \"" +
                                                    w.animation + "\")");
            w.damage = r.Int("damage", IntBetween(0, kMaxDamage), w.damage);
            w.speed = r.Float("speed", PositiveUpTo(kMaxProjectileSpeed), w.speed);
            // The kind's own members sit beside the shared ones; its row reads them.
            const WeaponKind* kind = FindWeaponKind(w.type);
            // No kind is found for an unusable type, and a kind may have no reader of its own. In
            // both cases settings stays as WeaponContent made it.
            if (kind && kind->readSettings) {
                JsonSettingsReader own(r);
                w.settings = kind->readSettings(own, *kind);
            }
            g.weapons.push_back(std::move(w));
        });
    (void)count;  // a short list is reported by the array reader
}

// Walks the template names of the weapon kinds, not the keys in the file, so each template is
// asked for by name. A curve with faults is still stored with the keys that were accepted.
void ReadProjectiles(ObjectReader r, GameContent& g) {
    if (!r.ok()) return;
    ErrorSink& sink = r.sink();
    // Each weapon kind's projectile template carries the height curve of its flight.
    for (std::string_view name : ProjectileTemplateNames(WeaponKinds())) {
        ObjectReader p = r.Object(name);
        if (!p.ok()) continue;
        ProjectileContent out;
        out.templateName = std::string(name);
        const std::string curvePath = p.PathOf("heightCurve");
        p.Array(
            "heightCurve", true, 2,
            [&](const Json& v, const std::string& path, std::size_t) {
                // The range lets negative heights through on purpose of the test further down,
                // which reports them with a message of its own and keeps the key.
                auto key = ReadVec2(v, path, sink, Between(-kAboveGround, kAboveGround));
                if (!key) return;
                // Compares with the last accepted key, not the last one in the file. For progress
                // 0, 0.5, 0.5, 1 the third key is reported and dropped, and the fourth is still
                // accepted.
                if (!out.heightCurve.empty() && key->x <= out.heightCurve.back().first) {
                    sink.Add(ChildPath(path, 0),
                             "must be greater than the key before (progress rises from key to key)");
                    return;
                }
                if (key->y < 0.0f)
                    sink.Add(ChildPath(path, 1), "must be ≥ 0: a height under the ground (got " + Describe(v[1]) + ")");
                out.heightCurve.emplace_back(key->x, key->y);
            },
            kMaxCurveKeys);
        // The shape checks read the first and last key, so they need a curve with two accepted
        // keys; front() and back() on an empty list would be undefined.
        if (out.heightCurve.size() >= 2) {
            const auto& keys = out.heightCurve;
            if (keys.front().first > 0.0f)
                sink.Add(curvePath,
                         "must start at progress 0 or before (its first key is at " + Num(keys.front().first) + ")");
            if (keys.back().first < 1.0f)
                sink.Add(curvePath,
                         "must reach progress 1 or beyond: a flight evaluates it a little past 1 (its last key is at " +
                             Num(keys.back().first) + ")");
            if (ArcingProjectile(WeaponKinds(), name)) {
                // A shell or grenade: launched above the ground, higher in between, landing on it.
                float start = keys.front().second, top = start, end = keys.back().second;
                // Only keys strictly between 0 and 1 count towards the top, which starts out at
                // the launch height. With a start of 1.0, a middle key at 1.4 is a fault because
                // it does not exceed 1.5; one at 1.6 passes. The keys themselves are compared, not
                // the curve between them.
                for (const auto& [t, h] : keys)
                    if (t > 0.0f && t < 1.0f) top = std::max(top, h);
                if (start <= 0.0f) sink.Add(curvePath, "must start above the ground, at the muzzle's height");
                if (end > 0.3f)
                    sink.Add(curvePath, "must end on the ground (height ≤ 0.3 at its last key, got " + Num(end) + ")");
                if (top <= start + 0.5f)
                    sink.Add(curvePath,
                             "must rise at least 0.5 above its start between progress 0 and 1: a shell or grenade "
                             "flies a visible arc");
            } else if (keys.front().second <= 0.0f) {
                sink.Add(curvePath, "must give a height above the ground at progress 0: bullets end at that height");
            }
        }
        g.projectiles.push_back(std::move(out));
    }
}

// The position is required and checked against the ground, while upFlagY is optional and keeps its
// default when absent.
void ReadFlag(ObjectReader r, FlagContent& f, const GroundCheck& onGround) {
    if (!r.ok()) return;
    f.position = r.Vec3("position");
    onGround(f.position, r.PathOf("position"), r.sink(), kStandsOnGround);
    f.winZoneSize = r.Vec2("winZoneSize", PositiveUpTo(kMaxBoxSide), f.winZoneSize);
    f.upFlagY = r.OptFloat("upFlagY", PositiveUpTo(kAboveGround)).value_or(f.upFlagY);
}

FireSourceContent ReadFireSource(const Json& v, const std::string& path, ErrorSink& sink, const GroundCheck& onGround) {
    FireSourceContent f;
    ObjectReader r(v, path, sink);
    if (!r.ok()) return f;
    f.weapon = r.Enum("weapon", kWeaponTypes);
    // Null when the weapon is not a known one. Later uses of kind test for that, so the remaining
    // keys are still read and checked.
    const WeaponKind* kind = FindWeaponKind(f.weapon);
    if (kind && !kind->firesFromSources())
        sink.Warn(r.PathOf("weapon"), "a " + f.weapon + " source never fires; its schedule runs, but no shot is seen");
    f.from = r.Vec3("from");
    onGround(f.from, r.PathOf("from"), sink);
    f.to = r.Vec3("to");
    onGround(f.to, r.PathOf("to"), sink);
    f.timeFly = r.Float("timeFly", PositiveUpTo(60), f.timeFly);
    f.recharge = r.Float("recharge", PositiveUpTo(kMaxTime), f.recharge);
    // Blast weapons must state radius and damage. For the others both are optional, and their
    // values are checked but not stored.
    if (kind && kind->blast()) {
        f.radius = r.Float("radius", PositiveUpTo(kMaxBlastRadius), 2.0f);
        f.damage = r.Int("damage", IntBetween(0, kMaxDamage), 0);
    } else if (!f.weapon.empty()) {
        // Still checked as numbers, so a typo in them is a fault like anywhere else.
        const bool radius = r.OptFloat("radius", PositiveUpTo(kMaxBlastRadius)).has_value();
        const bool damage = r.OptInt("damage", IntBetween(0, kMaxDamage)).has_value();
        // One warning covers both keys and points at damage when both are present, at radius
        // otherwise.
        if (radius || damage)
            sink.Warn(r.PathOf(damage ? "damage" : "radius"),
                      "a " + f.weapon + " source's shots hurt nobody, so its radius and damage are not used");
    }
    // One projectile per source: a shot must be over before the next one starts.
    const float busy = f.timeFly + (kind ? kind->lying : 0.0f);
    // A flight of 2 s plus 1 s of lying makes the source busy for 3 s: a recharge of 3 is a fault,
    // 3.5 passes. Has keeps a recharge that was not given, and so holds only its fallback, out of
    // this comparison.
    if (!f.weapon.empty() && r.Has("recharge") && f.recharge <= busy) {
        std::string lying;  // a grenade lies a while before it bursts
        if (kind && kind->lying > 0.0f) {
            std::string name(kind->name);
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            lying = " plus the " + name + "'s " + Num(kind->lying) + " s on the ground";
        }
        sink.Add(r.PathOf("recharge"), "must be greater than " + Num(busy) + " (the flight" + lying +
                                           "): the source re-launches its one projectile at every shot");
    }
    return f;
}

// The class is read before the weapon is settled, because every class but Soldier dictates its
// weapon. A plain soldier, or an entry whose class is not recognised, takes the named weapon or
// keeps the default.
EnemyContent ReadEnemy(const Json& v, const std::string& path, ErrorSink& sink, const GroundCheck& onGround) {
    EnemyContent e;
    ObjectReader r(v, path, sink);
    if (!r.ok()) return e;
    e.soldierClass = r.Enum("class", kSoldierClasses);
    const std::optional<std::string> named = r.OptEnum("weapon", kWeaponTypes);
    if (auto c = EnumFromName<SoldierClass>(e.soldierClass); c && *c != SoldierClass::Soldier) {
        // The class decides the weapon.
        e.weapon = std::string(EnumName(WeaponFor(*c, WeaponType::Riffle)));
        // Both outcomes are warnings and neither changes e.weapon, which the class has set
        // already. They tell a conflicting weapon, which is ignored, from a matching one, which is
        // merely redundant.
        if (named && *named != e.weapon)
            sink.Warn(r.PathOf("weapon"), "a " + e.soldierClass + " always carries the " + e.weapon +
                                              " of his class; the " + *named + " named here is not used");
        else if (named)
            sink.Warn(r.PathOf("weapon"),
                      "a " + e.soldierClass + " always carries the weapon of his class; this key is not needed");
    } else if (named) {
        e.weapon = *named;
    }
    e.position = r.Vec3("position");
    onGround(e.position, r.PathOf("position"), sink, kStandsOnGround);
    e.yaw = r.OptFloat("yaw", Between(-360, 360)).value_or(e.yaw);
    e.health = r.OptInt("health", IntBetween(1, kMaxHealth)).value_or(e.health);
    return e;
}

}  // namespace outpost::content
