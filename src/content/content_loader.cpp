#include "content/content_loader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "buildings/armory.h"
#include "combat/weapon_kinds.h"
#include "models/models.h"
#include "core/game_layers.h"
#include "core/game_types.h"

namespace fs = std::filesystem;

namespace outpost::content {

const std::vector<std::string_view> kPoolTags = {
    "RiffleBullet",  "MortarBullet", "GrenadeBullet",      "MortarExplosion", "GrenadeExplosion",
    "ExplosionClouds", "SpawnEffect", "DangerZoneParticle", "Token"};
const std::vector<std::string_view> kSoldierClasses = EnumNames<SoldierClass>();
const std::vector<std::string_view> kWeaponTypes = EnumNames<WeaponType>();

namespace {

constexpr std::uintmax_t kMaxFileBytes = 8u << 20;

// Trigger layers whose behaviours never look at what touches them: only the player may reach them.
constexpr const char* kPlayerOnlyLayers[] = {"Building", "Pickup", "WinZone", "Token"};

std::string FormatVec2(engine::Vector2 v) {
    std::ostringstream s;
    s << v.x << ".." << v.y;
    return s.str();
}

class GroundCheck {
public:
    explicit GroundCheck(const GroundContent& g) : g_(g) {}
    void operator()(engine::Vector3 p, const std::string& path, ErrorSink& sink) const {
        if (p.x < g_.min.x || p.x > g_.max.x || p.z < g_.min.y || p.z > g_.max.y)
            sink.Add(path, "lies outside the ground (x " + FormatVec2({g_.min.x, g_.max.x}) + ", z " +
                               FormatVec2({g_.min.y, g_.max.y}) + ")");
    }

private:
    GroundContent g_;
};

std::vector<engine::Vector3> ReadPositions(ObjectReader& r, std::string_view key, std::size_t minCount,
                                           const GroundCheck& onGround) {
    std::vector<engine::Vector3> out;
    r.Array(key, true, minCount, [&](const Json& v, const std::string& path, std::size_t) {
        if (auto p = ReadVec3(v, path, r.sink())) {
            onGround(*p, path, r.sink());
            out.push_back(*p);
        }
    });
    return out;
}

ObstacleContent ReadObstacle(const Json& v, const std::string& path, ErrorSink& sink, const ContentRegistry& registry,
                             const GroundCheck& onGround) {
    ObstacleContent o;
    ObjectReader r(v, path, sink);
    if (!r.ok()) return o;
    auto models = registry.ObstacleModelNames();
    o.model = r.Enum("model", models);
    o.center = r.Vec3("center");
    onGround(o.center, r.PathOf("center"), sink);
    o.size = r.Vec3("size", Positive(), o.size);
    o.yaw = r.OptFloat("yaw", Between(-360, 360)).value_or(0.0f);
    o.blocksPickup = r.OptBool("blocksPickup").value_or(false);
    return o;
}

std::vector<ObstacleContent> ReadObstacles(ObjectReader& r, const ContentRegistry& registry, const GroundCheck& onGround) {
    std::vector<ObstacleContent> out;
    r.Array("obstacles", false, 0, [&](const Json& v, const std::string& path, std::size_t) {
        out.push_back(ReadObstacle(v, path, r.sink(), registry, onGround));
    });
    return out;
}

// An optional "collider" capsule of a figure: radius and end-to-end height.
void ReadCapsule(ObjectReader& r, float& radius, float& height) {
    ObjectReader c = r.OptObject("collider");
    if (!c.ok()) return;
    radius = c.Float("radius", Positive(), radius);
    height = c.Float("height", Positive(), height);
    if (height < 2.0f * radius)
        r.sink().Add(c.PathOf("height"), "must be at least twice the radius (a capsule's caps alone are that tall)");
}

void ReadPlayer(ObjectReader r, PlayerContent& p) {
    if (!r.ok()) return;
    p.spawn = r.Vec3("spawn");
    r.Array("speeds", true, 3, [&](const Json& v, const std::string& path, std::size_t i) {
        if (i >= 3) {
            r.sink().Add(path, "is one too many: speeds are [war zone, carrying, otherwise]");
            return;
        }
        if (auto s = ReadFloat(v, path, Positive(), r.sink())) p.speeds[i] = *s;
    });
    p.rotationSpeed = r.Int("rotationSpeed", AtLeast(0), p.rotationSpeed);
    p.maxHealth = r.Int("maxHealth", AtLeast(1), p.maxHealth);
    p.maxBodies = r.Int("maxBodies", AtLeast(0), p.maxBodies);
    p.offsetBody = r.Float("offsetBody", NonNegative(), p.offsetBody);
    p.maxTokens = r.Int("maxTokens", IntBetween(1, 10000), p.maxTokens);
    p.regenerationTime = r.Float("regenerationTime", Positive(), p.regenerationTime);
    p.healingTimerTickRate = r.Float("healingTimerTickRate", Positive(), p.healingTimerTickRate);
    p.drag = r.Float("drag", NonNegative(), p.drag);
    ReadCapsule(r, p.colliderRadius, p.colliderHeight);
}

void ReadVirtualCamera(ObjectReader r, VirtualCameraContent& c) {
    if (!r.ok()) return;
    c.followOffset = r.Vec3("followOffset");
    c.fieldOfView = r.OptFloat("fieldOfView", {1.0, 179.0, false, false}).value_or(c.fieldOfView);
    c.followDamping = r.OptFloat("followDamping", NonNegative()).value_or(c.followDamping);
}

void ReadCameras(ObjectReader r, CameraContent& c) {
    if (!r.ok()) return;
    ReadVirtualCamera(r.Object("player"), c.player);
    ReadVirtualCamera(r.Object("flying"), c.flying);
    c.flyingPoint = r.Vec3("flyingPoint", AnyNumber(), c.flyingPoint);
    c.blendTime = r.OptFloat("blendTime", NonNegative()).value_or(c.blendTime);
}

void ReadPools(ObjectReader& root, GameContent& g, const ContentRegistry& registry) {
    ErrorSink& sink = root.sink();
    std::map<std::string, std::string> firstPathOfTag;
    const auto templates = registry.PoolTemplateNames();
    root.Array("pools", true, 1, [&](const Json& v, const std::string& path, std::size_t) {
        ObjectReader r(v, path, sink);
        if (!r.ok()) return;
        PoolContent p;
        p.tag = r.Enum("tag", kPoolTags);
        p.templateName = r.Enum("template", templates);
        p.size = r.Int("size", AtLeast(1), 1);
        if (!p.tag.empty()) {
            auto [it, fresh] = firstPathOfTag.emplace(p.tag, path);
            if (!fresh) sink.Add(r.PathOf("tag"), "repeats the tag of " + it->second + " (each tag has one pool)");
        }
        g.pools.push_back(std::move(p));
    });
    if (!root.Has("pools") || !root.Raw("pools")->is_array()) return;
    for (auto tag : kPoolTags)
        if (!firstPathOfTag.count(std::string(tag)))
            sink.Add("/pools", "has no pool for the tag \"" + std::string(tag) + "\" (the game takes copies of all nine)");
}

void CheckPoolSizes(GameContent& g, ErrorSink& sink) {
    // The token cycle must never hand out a token that is still on the player's back or lying on
    // the field: a full back, the starting pile and one burst supply drop can all exist at once.
    constexpr int kStartingPile = 5, kDropTokens = 10;
    for (std::size_t i = 0; i < g.pools.size(); ++i) {
        const PoolContent& p = g.pools[i];
        if (p.tag != "Token") continue;
        const int need = g.player.maxTokens + kStartingPile + kDropTokens;
        if (p.size < need)
            sink.Add(ChildPath(ChildPath("/pools", i), "size"),
                     "is too small: a full back (" + std::to_string(g.player.maxTokens) + ", /player/maxTokens), the "
                     "starting pile (5) and a supply drop (10) need at least " + std::to_string(need) + " tokens (got " +
                     std::to_string(p.size) + ")");
    }
}

// Ids appear in summaries as "zone.<id>=<price>", so they stay plain words.
bool IsPlainId(const std::string& id) {
    return id.size() <= 40 && std::all_of(id.begin(), id.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '-' || c == '_';
    });
}

void ReadBuildings(ObjectReader& root, GameContent& g, const ContentRegistry& registry, const GroundCheck& onGround) {
    ErrorSink& sink = root.sink();
    const auto types = registry.BuildingTypeNames();
    std::map<std::string, std::string> pathOfId;
    std::vector<std::pair<std::string, std::string>> references;  // id, path of the reference
    root.Array("buildings", true, 0, [&](const Json& v, const std::string& path, std::size_t) {
        ObjectReader r(v, path, sink);
        if (!r.ok()) return;
        BuildingContent b;
        b.id = r.String("id");
        if (!b.id.empty() && !IsPlainId(b.id)) {
            sink.Add(r.PathOf("id"), "must be made of letters, digits, - and _ (got " + Describe(Json(b.id)) + ")");
            b.id.clear();
        }
        if (!b.id.empty()) {
            auto [it, fresh] = pathOfId.emplace(b.id, path);
            if (!fresh) sink.Add(r.PathOf("id"), "repeats the id of " + it->second + " (ids name one building each)");
        }
        b.type = r.Enum("type", types);
        b.title = r.OptString("title").value_or("");
        b.position = r.Vec3("position");
        onGround(b.position, r.PathOf("position"), sink);
        b.yaw = r.OptFloat("yaw", Between(-360, 360)).value_or(0.0f);
        {
            ObjectReader z = r.Object("buyZone");
            if (z.ok()) {
                b.buyZone.price = z.Int("price", AtLeast(0));
                b.buyZone.showWhenStart = z.Bool("showWhenStart", true);
                z.Array("openNextBuyZone", false, 0, [&](const Json& idv, const std::string& idPath, std::size_t) {
                    if (auto id = ReadString(idv, idPath, sink)) {
                        b.buyZone.openNextBuyZone.push_back(*id);
                        references.emplace_back(*id, idPath);
                        if (*id == b.id) sink.Add(idPath, "names the building's own zone (a zone cannot reveal itself)");
                    }
                });
                b.buyZone.padSize = z.OptVec2("padSize", Positive()).value_or(b.buyZone.padSize);
            }
        }
        b.maxSlots = r.Int("maxSlots", IntBetween(1, 1000), b.maxSlots);
        b.progressTime = r.Float("progressTime", Positive(), b.progressTime);
        b.tokenStock = r.Bool("tokenStock", b.tokenStock);
        b.modelOffset = r.OptVec3("modelOffset").value_or(b.modelOffset);
        b.footprint = r.OptVec3("footprint", Positive()).value_or(b.footprint);
        if (const Json* s = r.Raw("settings")) {
            const BuildingType* type = registry.FindBuildingType(b.type);
            if (type && !type->readSettings) {
                sink.Add(r.PathOf("settings"), "is not read by buildings of type \"" + b.type + "\" (remove it)");
            } else if (type) {
                ObjectReader settings(*s, r.PathOf("settings"), sink);
                if (settings.ok()) {
                    type->readSettings(settings);
                    b.settings = *s;
                }
            }
        }
        g.buildings.push_back(std::move(b));
    });
    for (const auto& [id, path] : references)
        if (!pathOfId.count(id)) sink.Add(path, "no building has the id \"" + id + "\"");
    // A zone that starts hidden and that no purchase reveals can never be bought.
    for (std::size_t i = 0; i < g.buildings.size(); ++i) {
        const BuildingContent& b = g.buildings[i];
        if (b.buyZone.showWhenStart || b.id.empty()) continue;
        bool revealed = std::any_of(references.begin(), references.end(), [&](const auto& r) { return r.first == b.id; });
        if (!revealed)
            sink.Add(ChildPath(ChildPath(ChildPath("/buildings", i), "buyZone"), "showWhenStart"),
                     "is false, but no other buy zone's openNextBuyZone reveals \"" + b.id + "\": it could never be bought");
    }
}

void ReadLayers(ObjectReader r, LayerContent& layers) {
    if (!r.ok()) return;
    ErrorSink& sink = r.sink();
    ObjectReader names = r.Object("names");
    std::map<int, std::string> nameOfNumber;
    if (names.ok()) {
        if (const Json* obj = r.Raw("names")) {
            for (auto it = obj->begin(); it != obj->end(); ++it) {
                const std::string& name = it.key();
                auto number = names.Int(name, IntBetween(0, 31), -1);
                if (number < 0) continue;
                auto [at, fresh] = nameOfNumber.emplace(number, name);
                if (!fresh) {
                    sink.Add(names.PathOf(name), "uses layer " + std::to_string(number) + ", which \"" + at->second +
                                                     "\" already has");
                    continue;
                }
                layers.names.emplace_back(name, number);
            }
            for (const FixedLayer& f : game_layers::kFixed) {
                std::int32_t n = layers.Find(f.name);
                if (!obj->contains(f.name))
                    sink.Add(names.path(), std::string("has no layer \"") + f.name + "\" (the code puts " + f.why +
                                               " on layer " + std::to_string(f.number) + ")");
                else if (n >= 0 && n != f.number)
                    sink.Add(names.PathOf(f.name), "must be " + std::to_string(f.number) + ": the code puts " + f.why +
                                                       " on layer " + std::to_string(f.number) + " (got " +
                                                       std::to_string(n) + ")");
            }
            for (const char* t : kPlayerOnlyLayers)
                if (!obj->contains(t))
                    sink.Add(names.path(), std::string("has no layer \"") + t + "\" (the scene puts those triggers on it)");
        }
    }
    std::set<std::pair<int, int>> seen;
    r.Array("collide", true, 0, [&](const Json& v, const std::string& path, std::size_t) {
        if (!v.is_array() || v.size() != 2 || !v[0].is_string() || !v[1].is_string()) {
            sink.Add(path, "must be a pair of layer names [\"A\", \"B\"] (got " + Describe(v) + ")");
            return;
        }
        const std::string a = v[0].get<std::string>(), b = v[1].get<std::string>();
        std::int32_t na = layers.Find(a), nb = layers.Find(b);
        if (na < 0) sink.Add(ChildPath(path, 0), "names no layer of /layers/names (got " + Describe(v[0]) + ")");
        if (nb < 0) sink.Add(ChildPath(path, 1), "names no layer of /layers/names (got " + Describe(v[1]) + ")");
        if (na < 0 || nb < 0) return;
        for (const char* t : kPlayerOnlyLayers) {
            const bool aIs = a == t, bIs = b == t;
            if ((aIs || bIs) && !(a == "Player" || b == "Player"))
                sink.Add(path, std::string("lets \"") + (aIs ? b : a) + "\" reach " + t +
                                   " triggers, which must react to the player alone");
        }
        if (!seen.insert({std::min(na, nb), std::max(na, nb)}).second) {
            sink.Add(path, "repeats a pair listed before");
            return;
        }
        layers.collide.emplace_back(na, nb);
    });
    const std::int32_t player = layers.Find("Player");
    if (player >= 0 && r.Has("collide")) {
        for (const char* t : kPlayerOnlyLayers) {
            std::int32_t n = layers.Find(t);
            if (n < 0) continue;
            if (!seen.count({std::min(player, n), std::max(player, n)}))
                sink.Add(r.PathOf("collide"), std::string("must let the player reach ") + t + " triggers ([\"Player\", \"" +
                                                  t + "\"] is missing)");
        }
    }
}

void ReadGround(ObjectReader r, GroundContent& g) {
    if (!r.ok()) return;
    g.min = r.Vec2("min", AnyNumber(), g.min);
    g.max = r.Vec2("max", AnyNumber(), g.max);
    g.y = r.OptFloat("y", AnyNumber()).value_or(0.0f);
    if (!(g.min.x < g.max.x && g.min.y < g.max.y))
        r.sink().Add(r.PathOf("max"), "must be greater than min in both x and z");
}

void ReadUi(ObjectReader r, UiContent& ui) {
    if (!r.ok()) return;
    {
        ObjectReader w = r.Object("winBar");
        if (w.ok()) {
            ui.winBarPosition = w.Vec2("position");
            ui.winBarSize = w.Vec2("size", Positive(), ui.winBarSize);
        }
    }
    ObjectReader l = r.Object("levelText");
    if (l.ok()) {
        ui.levelTextPosition = l.Vec2("position");
        ui.levelTextSize = l.Float("fontSize", Positive(), ui.levelTextSize);
        ui.levelTextFormat = l.String("format");
        if (!ui.levelTextFormat.empty() && ui.levelTextFormat.find("{n}") == std::string::npos)
            l.sink().Add(l.PathOf("format"), "must contain {n}, where the level's number goes (got " +
                                                 Describe(Json(ui.levelTextFormat)) + ")");
    }
}

void ReadLine(ObjectReader r, LineContent& line) {
    if (!r.ok()) return;
    line.center = r.Vec3("center");
    line.length = r.Float("length", Positive(), line.length);
    line.width = r.Float("width", Positive(), line.width);
    line.scrollSpeed = r.Float("scrollSpeed", AnyNumber(), line.scrollSpeed);
}

// Level files are named, not pathed: a name can never reach outside the levels folder.
bool IsPlainJsonFileName(const std::string& name) {
    if (name.size() < 6 || name.size() > 100 || name[0] == '.') return false;
    if (name.compare(name.size() - 5, 5, ".json") != 0) return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '-' || c == '_' || c == '.';
    });
}

void ReadLevelList(ObjectReader& r, GameContent& g) {
    std::set<std::string> seen;
    r.Array("levels", true, 1, [&](const Json& v, const std::string& path, std::size_t) {
        auto name = ReadString(v, path, r.sink());
        if (!name) return;
        if (!IsPlainJsonFileName(*name)) {
            r.sink().Add(path, "must be a file name in levels/ such as \"01-first.json\" (letters, digits, - _ .; got " +
                                   Describe(v) + ")");
            return;
        }
        if (!seen.insert(*name).second) {
            r.sink().Add(path, "lists " + Describe(v) + " a second time");
            return;
        }
        g.levelFiles.push_back(*name);
    });
}


// A number as a designer wrote it: 0.9, not 0.8999999761581421.
std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// ---- The battle's templates ------------------------------------------------------------------

// The names of AnimationSoldier, by value, as the controllers use them.
std::vector<std::string_view> SoldierAnimationNames() {
    std::vector<std::string_view> out;
    for (const AnimStateName& n : AnimStateEnum("AnimationSoldier")) out.push_back(n.name);
    return out;
}

int SoldierAnimationValue(std::string_view name) {
    for (const AnimStateName& n : AnimStateEnum("AnimationSoldier"))
        if (n.name == name) return n.value;
    return -1;
}

std::vector<std::string_view> WeaponModelNames() {
    std::vector<std::string_view> out;
    for (std::string_view k : models::Kinds())
        if (k.starts_with("weapon_") && k != "weapon_box") out.push_back(k);
    return out;
}

void ReadSoldierTemplate(ObjectReader r, SoldierTemplateContent& t, bool pickedUp) {
    if (!r.ok()) return;
    t.speed = r.Float("speed", Positive(), t.speed);
    ReadCapsule(r, t.colliderRadius, t.colliderHeight);
    if (pickedUp) t.assistanceRadius = r.OptFloat("assistanceRadius", Positive()).value_or(t.assistanceRadius);
}

void ReadSoldiers(ObjectReader r, SoldiersContent& s) {
    if (!r.ok()) return;
    ReadSoldierTemplate(r.Object("allied"), s.allied, true);
    ReadSoldierTemplate(r.Object("enemy"), s.enemy, false);
    ReadSoldierTemplate(r.Object("medic"), s.medic, false);
}

// Firing animations: a weapon's carrier plays one of them while he fights.
constexpr std::string_view kFiringAnimations[] = {"ThrowGrenade", "Shot", "Mortar", "Shot3"};

void ReadWeapons(ObjectReader& root, GameContent& g) {
    ErrorSink& sink = root.sink();
    const auto animationNames = SoldierAnimationNames();
    const auto weaponModels = WeaponModelNames();
    const std::size_t count = root.Array("weapons", true, kWeaponTypes.size(), [&](const Json& v, const std::string& path, std::size_t i) {
        ObjectReader r(v, path, sink);
        if (!r.ok()) return;
        WeaponContent w;
        w.type = r.Enum("type", kWeaponTypes);
        if (i >= kWeaponTypes.size()) {
            sink.Add(path, "is one too many: the list holds one weapon per WeaponType (Riffle, Grenade, Mortar, MachineGun)");
        } else if (!w.type.empty() && w.type != kWeaponTypes[i]) {
            sink.Add(r.PathOf("type"), "must be \"" + std::string(kWeaponTypes[i]) + "\": entry " + std::to_string(i) +
                                           " is the weapon of WeaponType " + std::to_string(i) + " (got \"" + w.type + "\")");
        }
        w.model = r.Enum("model", weaponModels);
        w.animation = r.Enum("animation", animationNames);
        if (!w.animation.empty() &&
            std::find(std::begin(kFiringAnimations), std::end(kFiringAnimations), w.animation) == std::end(kFiringAnimations))
            sink.Add(r.PathOf("animation"), "must be a firing animation (ThrowGrenade, Shot, Mortar or Shot3): the carrier "
                                            "fires only from its clip's events (got \"" + w.animation + "\")");
        w.damage = r.Int("damage", AtLeast(0), w.damage);
        w.speed = r.Float("speed", Positive(), w.speed);
        const WeaponKind* kind = FindWeaponKind(w.type);
        if (kind && kind->blast()) {
            w.radius = r.Float("radius", Positive(), kind->defaultRadius);
            w.showDangerZone = r.OptBool("showDangerZone").value_or(false);
        }
        g.weapons.push_back(std::move(w));
    });
    (void)count;  // a short list is reported by the array reader
}

// Each projectile pool template carries the height curve of its flight.
constexpr std::string_view kProjectileTemplates[] = {"riffle_bullet", "mortar_bullet", "grenade_bullet"};

void ReadProjectiles(ObjectReader r, GameContent& g) {
    if (!r.ok()) return;
    ErrorSink& sink = r.sink();
    for (std::string_view name : kProjectileTemplates) {
        ObjectReader p = r.Object(name);
        if (!p.ok()) continue;
        ProjectileContent out;
        out.templateName = std::string(name);
        const std::string curvePath = p.PathOf("heightCurve");
        p.Array("heightCurve", true, 2, [&](const Json& v, const std::string& path, std::size_t) {
            auto key = ReadVec2(v, path, sink);
            if (!key) return;
            if (!out.heightCurve.empty() && key->x <= out.heightCurve.back().first) {
                sink.Add(ChildPath(path, 0), "must be greater than the key before (progress rises from key to key)");
                return;
            }
            if (key->y < 0.0f) sink.Add(ChildPath(path, 1), "must be ≥ 0: a height under the ground (got " + Describe(v[1]) + ")");
            out.heightCurve.emplace_back(key->x, key->y);
        });
        if (out.heightCurve.size() >= 2) {
            const auto& keys = out.heightCurve;
            if (keys.front().first > 0.0f)
                sink.Add(curvePath, "must start at progress 0 or before (its first key is at " + Num(keys.front().first) + ")");
            if (keys.back().first < 1.0f)
                sink.Add(curvePath, "must reach progress 1 or beyond: a flight evaluates it a little past 1 (its last key is at " +
                                        Num(keys.back().first) + ")");
            if (name != "riffle_bullet") {
                // A shell or grenade: launched above the ground, higher in between, landing on it.
                float start = keys.front().second, top = start, end = keys.back().second;
                for (const auto& [t, h] : keys)
                    if (t > 0.0f && t < 1.0f) top = std::max(top, h);
                if (start <= 0.0f) sink.Add(curvePath, "must start above the ground, at the muzzle's height");
                if (end > 0.3f)
                    sink.Add(curvePath, "must end on the ground (height ≤ 0.3 at its last key, got " + Num(end) + ")");
                if (top <= start + 0.5f)
                    sink.Add(curvePath, "must rise at least 0.5 above its start between progress 0 and 1: a shell or grenade flies a visible arc");
            } else if (keys.front().second <= 0.0f) {
                sink.Add(curvePath, "must give a height above the ground at progress 0: bullets end at that height");
            }
        }
        g.projectiles.push_back(std::move(out));
    }
}

void ReadFlag(ObjectReader r, FlagContent& f, const GroundCheck& onGround) {
    if (!r.ok()) return;
    f.position = r.Vec3("position");
    onGround(f.position, r.PathOf("position"), r.sink());
    f.winZoneSize = r.Vec2("winZoneSize", Positive(), f.winZoneSize);
    f.upFlagY = r.OptFloat("upFlagY", Positive()).value_or(f.upFlagY);
}

FireSourceContent ReadFireSource(const Json& v, const std::string& path, ErrorSink& sink, const GroundCheck& onGround) {
    FireSourceContent f;
    ObjectReader r(v, path, sink);
    if (!r.ok()) return f;
    f.weapon = r.Enum("weapon", kWeaponTypes);
    const WeaponKind* kind = FindWeaponKind(f.weapon);
    if (kind && !kind->firesFromSources()) {
        sink.Add(r.PathOf("weapon"), "must be Riffle, Grenade or Mortar: a MachineGun source never fires");
    }
    f.from = r.Vec3("from");
    onGround(f.from, r.PathOf("from"), sink);
    f.to = r.Vec3("to");
    onGround(f.to, r.PathOf("to"), sink);
    f.timeFly = r.Float("timeFly", Positive(), f.timeFly);
    f.recharge = r.Float("recharge", Positive(), f.recharge);
    if (kind && kind->blast()) {
        f.radius = r.Float("radius", Positive(), 2.0f);
        f.damage = r.Int("damage", AtLeast(0), 0);
    } else if (f.weapon == "Riffle" && (r.Has("radius") || r.Has("damage"))) {
        // Read them so they are not also reported as unknown keys.
        r.Raw("radius");
        r.Raw("damage");
        sink.Add(path, "is a tracer source (Riffle): its bullets hurt nobody, so radius and damage do not apply (remove them)");
    }
    // One projectile per source: a shot must be over before the next one starts.
    const float busy = f.timeFly + (kind ? kind->lying : 0.0f);
    if (!f.weapon.empty() && r.Has("recharge") && f.recharge <= busy)
        sink.Add(r.PathOf("recharge"), "must be greater than " + Num(busy) + " (the flight" +
                                           (f.weapon == "Grenade" ? std::string(" plus the grenade's 1 s on the ground") : "") +
                                           "): the source re-launches its one projectile at every shot");
    return f;
}

EnemyContent ReadEnemy(const Json& v, const std::string& path, ErrorSink& sink, const GroundCheck& onGround) {
    EnemyContent e;
    ObjectReader r(v, path, sink);
    if (!r.ok()) return e;
    e.soldierClass = r.Enum("class", kSoldierClasses);
    if (auto w = r.OptEnum("weapon", kWeaponTypes)) {
        e.weapon = *w;
        if (!e.soldierClass.empty() && e.soldierClass != "Soldier")
            sink.Add(r.PathOf("weapon"), "is chosen only by plain soldiers (class Soldier); a " + e.soldierClass +
                                             " always carries the weapon of his class");
    } else if (auto c = EnumFromName<SoldierClass>(e.soldierClass); c && *c != SoldierClass::Soldier) {
        e.weapon = std::string(EnumName(WeaponFor(*c, WeaponType::Riffle)));
    }
    e.position = r.Vec3("position");
    onGround(e.position, r.PathOf("position"), sink);
    e.yaw = r.OptFloat("yaw", Between(-360, 360)).value_or(e.yaw);
    e.health = r.OptInt("health", AtLeast(1)).value_or(e.health);
    return e;
}



// A box of the field, seen from above, for the checks of where things may stand.
struct FieldBox {
    engine::Vector3 center{0.0f};
    engine::Vector3 size{1.0f};
    float yaw = 0.0f;
    std::string what;  // "the footprint of building \"barracks\"", "obstacle /obstacles/2"
    // Whether `p` lies within the box grown by `margin` on every side.
    bool Holds(engine::Vector3 p, float margin) const {
        const float r = -yaw * 3.14159265f / 180.0f;
        const float dx = p.x - center.x, dz = p.z - center.z;
        const float lx = dx * std::cos(r) + dz * std::sin(r), lz = -dx * std::sin(r) + dz * std::cos(r);
        return std::fabs(lx) < size.x * 0.5f + margin && std::fabs(lz) < size.z * 0.5f + margin;
    }
};

// The base's boxes: its obstacles and every building's model footprint, where the scene puts them.
std::vector<FieldBox> BaseBoxes(const GameContent& g) {
    std::vector<FieldBox> out;
    for (std::size_t i = 0; i < g.obstacles.size(); ++i)
        out.push_back({g.obstacles[i].center, g.obstacles[i].size, g.obstacles[i].yaw,
                       "obstacle " + ChildPath("/obstacles", i) + " of game.json"});
    for (const BuildingContent& b : g.buildings) {
        const float r = b.yaw * 3.14159265f / 180.0f;
        // The model stands at modelOffset in the building's own turned frame.
        const engine::Vector3 o = b.modelOffset;
        const engine::Vector3 c = b.position + engine::Vector3(o.x * std::cos(r) + o.z * std::sin(r), 0.0f,
                                                               -o.x * std::sin(r) + o.z * std::cos(r));
        out.push_back({c, b.footprint, b.yaw, "the footprint of building \"" + b.id + "\""});
    }
    return out;
}

// Soldiers walk to their positions and the player walks to drops and wounded: none of those may lie
// inside a solid box, where nobody can reach them.
void CheckLevelPlaces(const GameContent& g, const LevelContent& level, ErrorSink& sink) {
    std::vector<FieldBox> boxes = BaseBoxes(g);
    for (std::size_t i = 0; i < level.obstacles.size(); ++i)
        boxes.push_back({level.obstacles[i].center, level.obstacles[i].size, level.obstacles[i].yaw,
                         "obstacle " + ChildPath("/obstacles", i)});
    // The player's body is this wide: a drop closer to a wall than that cannot be touched.
    constexpr float kMargin = 0.4f;
    auto check = [&](const std::vector<engine::Vector3>& points, std::string_view key) {
        for (std::size_t i = 0; i < points.size(); ++i)
            for (const FieldBox& b : boxes)
                if (b.Holds(points[i], kMargin)) {
                    sink.Add(ChildPath(ChildPath("", key), i), "lies inside " + b.what + " (or within " +
                                                                   Num(kMargin) + " of it): nobody can reach it");
                    break;
                }
    };
    check(level.soldierPositions, "soldierPositions");
    check(level.mortarPositions, "mortarPositions");
    check(level.dropPositions, "dropPositions");
}

// ---- Checks across files --------------------------------------------------------------------

// How many events of a clip fire the weapon.
int FiringEvents(const engine::AnimationClip& clip) {
    return static_cast<int>(std::count_if(clip.events.begin(), clip.events.end(), [](const engine::AnimationEvent& e) {
        return e.function == "Shot" || e.function == "ShotWithHideWeapon";
    }));
}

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
                     "plays a clip with no Shot or ShotWithHideWeapon event in animation.json: its carrier would never fire");
    }
}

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
    constexpr float kEffectTime = 1.5f;      // [s] an explosion effect's copy counts as busy this long
    constexpr float kMuzzleHeight = 2.0f;    // [units] added to horizontal distances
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
                if (w.showDangerZone) add("DangerZoneParticle", count * CopiesPerShooter(*clip, flight));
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
        shooter(weapon("Grenade"), n);  // a line of grenadiers throws at most this many
        shooter(weapon("Mortar"), static_cast<int>(level.mortarPositions.size()));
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

}  // namespace

std::int32_t LayerContent::Find(const std::string& name) const {
    for (const auto& [n, number] : names)
        if (n == name) return number;
    return -1;
}

std::string DefaultContentDir() {
#ifdef OUTPOST_CONTENT_DIR
    return OUTPOST_CONTENT_DIR;
#else
    return "content";
#endif
}

std::string DisplayPath(const std::string& path) {
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    if (ec) return path;
    fs::path p(path);
    if (p.is_relative()) return p.lexically_normal().generic_string();
    fs::path rel = p.lexically_normal().lexically_relative(cwd);
    if (rel.empty() || *rel.begin() == "..") return p.lexically_normal().generic_string();
    return rel.generic_string();
}

std::optional<std::string> ReadTextFile(const std::string& path, ErrorSink& sink) {
    std::error_code ec;
    auto status = fs::status(path, ec);
    if (ec || !fs::exists(status)) {
        sink.Add("", "cannot be read: no such file");
        return std::nullopt;
    }
    if (!fs::is_regular_file(status)) {
        sink.Add("", "cannot be read: not a regular file");
        return std::nullopt;
    }
    auto size = fs::file_size(path, ec);
    if (!ec && size > kMaxFileBytes) {
        sink.Add("", "is too large for a content file (" + std::to_string(size) + " bytes; at most 8 MiB)");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        sink.Add("", std::string("cannot be read: ") + std::strerror(errno));
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        sink.Add("", "cannot be read: input error");
        return std::nullopt;
    }
    return text.str();
}

std::optional<Json> ParseJsonText(std::string_view text, ErrorSink& sink) {
    Json root;
    try {
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // e.byte is the 1-based offset of the character that broke the parse; the line and column
        // are what an editor shows.
        std::size_t line = 1, column = 1;
        const std::size_t end = std::min<std::size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
        for (std::size_t i = 0; i < end; ++i) {
            if (text[i] == '\n') ++line, column = 1;
            else ++column;
        }
        std::string what = e.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..." -> the reason.
        if (auto colon = what.find(": "); colon != std::string::npos) what = what.substr(colon + 2);
        sink.Add("line " + std::to_string(line) + ", column " + std::to_string(column), "is not valid JSON: " + what);
        return std::nullopt;
    } catch (const Json::exception& e) {
        sink.Add("", std::string("is not valid JSON: ") + e.what());
        return std::nullopt;
    }
    if (!root.is_object()) {
        sink.Add("/", "must be an object { ... } (got " + Describe(root) + ")");
        return std::nullopt;
    }
    return root;
}

GameContent ReadGame(const Json& json, ErrorSink& sink, const ContentRegistry& registry) {
    GameContent g;
    ObjectReader root(json, "", sink);
    if (!root.ok()) return g;
    // The ground first: every position in the file is checked against it.
    ReadGround(root.Object("ground"), g.ground);
    GroundCheck onGround(g.ground);
    ReadPlayer(root.Object("player"), g.player);
    onGround(g.player.spawn, "/player/spawn", sink);
    ReadCameras(root.Object("cameras"), g.cameras);
    ReadPools(root, g, registry);
    CheckPoolSizes(g, sink);
    ReadBuildings(root, g, registry, onGround);
    ReadLayers(root.Object("layers"), g.layers);
    g.obstacles = ReadObstacles(root, registry, onGround);
    ReadUi(root.Object("ui"), g.ui);
    ReadLine(root.Object("line"), g.line);
    ReadSoldiers(root.Object("soldiers"), g.soldiers);
    ReadWeapons(root, g);
    ReadProjectiles(root.Object("projectiles"), g);
    ReadFlag(root.Object("flag"), g.flag, onGround);
    ReadLevelList(root, g);
    return g;
}

LevelContent ReadLevel(const Json& json, ErrorSink& sink, const GameContent& game, const ContentRegistry& registry) {
    LevelContent l;
    ObjectReader r(json, "", sink);
    if (!r.ok()) return l;
    GroundCheck onGround(game.ground);
    l.name = r.String("name");
    r.Array("enemies", true, 1, [&](const Json& v, const std::string& path, std::size_t) {
        l.enemies.push_back(ReadEnemy(v, path, sink, onGround));
    });
    // The five starting riflemen run to the first five battle positions.
    l.soldierPositions = ReadPositions(r, "soldierPositions", 5, onGround);
    l.mortarPositions = ReadPositions(r, "mortarPositions", 0, onGround);
    // Each supply drop lands on one of these.
    l.dropPositions = ReadPositions(r, "dropPositions", 1, onGround);
    l.obstacles = ReadObstacles(r, registry, onGround);
    r.Array("fireSources", false, 0, [&](const Json& v, const std::string& path, std::size_t) {
        l.fireSources.push_back(ReadFireSource(v, path, sink, onGround));
    });
    return l;
}

LoadResult LoadContent(const std::string& dir, const ContentRegistry& registry) {
    LoadResult result;
    result.content.dir = dir;
    const std::string gamePath = (fs::path(dir) / "game.json").string();
    ErrorSink gameSink(DisplayPath(gamePath), result.errors);
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        result.errors.push_back({DisplayPath(dir), "", "is not a content folder (it does not exist or is not a folder)"});
        return result;
    }
    auto text = ReadTextFile(gamePath, gameSink);
    if (!text) return result;
    auto json = ParseJsonText(*text, gameSink);
    if (!json) return result;
    result.content = ReadGame(*json, gameSink, registry);
    result.content.dir = dir;
    {
        AnimationLoadResult animations = LoadAnimationFile((fs::path(dir) / "animation.json").string());
        for (const AnimationFault& f : animations.faults) result.errors.push_back({DisplayPath(f.file), f.path, f.message});
        result.content.animations = std::move(animations.library);
        // The player's animator is driven through this controller; the code needs it.
        if (animations.ok() && !result.content.animations.FindController("player"))
            result.errors.push_back({DisplayPath((fs::path(dir) / "animation.json").string()), "/controllers",
                                     "has no controller named \"player\" (the player's animator needs it)"});
    }
    for (const std::string& file : result.content.levelFiles) {
        const std::string path = (fs::path(dir) / "levels" / file).string();
        ErrorSink levelSink(DisplayPath(path), result.errors);
        LevelContent level;
        if (auto levelText = ReadTextFile(path, levelSink))
            if (auto levelJson = ParseJsonText(*levelText, levelSink))
                if (level = ReadLevel(*levelJson, levelSink, result.content, registry); levelSink.count() == 0)
                    CheckLevelPlaces(result.content, level, levelSink);
        level.file = file;
        result.content.levels.push_back(std::move(level));
    }
    // The checks that need several files, once each file is sound on its own.
    if (result.ok()) {
        CheckWeaponAnimations(result.content, gameSink);
        CheckBattlePools(result.content, gameSink);
    }
    return result;
}

}  // namespace outpost::content
