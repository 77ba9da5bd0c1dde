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
#include "content/json_depth.h"
#include "content/standing_check.h"
#include "core/game_layers.h"
#include "core/game_types.h"
#include "models/models.h"
#include "platform/log.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/storage.h"

namespace fs = std::filesystem;

namespace outpost::content {

const std::vector<std::string_view> kPoolTags = {
    "RiffleBullet",  "MortarBullet", "GrenadeBullet",      "MortarExplosion", "GrenadeExplosion",
    "ExplosionClouds", "SpawnEffect", "DangerZoneParticle", "Token"};
const std::vector<std::string_view> kSoldierClasses = EnumNames<SoldierClass>();
const std::vector<std::string_view> kWeaponTypes = EnumNames<WeaponType>();

namespace {

constexpr std::uintmax_t kMaxFileBytes = 8u << 20;

// Sane ranges of the designers' numbers. Past them a value is a typo that makes a level
// unplayable (a wall a kilometre high, an ally crossing the field in one frame, a pool whose
// copies never finish being made) rather than a design.
constexpr double kMaxFieldExtent = 500.0;        // [units] ground corners within +-this
constexpr float kAboveGround = 20.0f;            // [units] heights above the ground (curves, the raised flag)
constexpr double kMaxBoxSide = 200.0;            // [units] a box's or zone's side along the ground
constexpr double kMaxBoxHeight = 20.0;           // [units] a box's height
constexpr double kMaxOffset = 100.0;             // [units] offsets from an object (cameras, models)
constexpr double kMaxFigureSpeed = 50.0;         // [units / s] the player and soldiers
constexpr double kMaxProjectileSpeed = 1000.0;   // [units / s]
constexpr double kMaxBlastRadius = 50.0;         // [units]
constexpr double kMaxFigureRadius = 5.0;         // [units] a figure's collider
constexpr double kMaxFigureHeight = 10.0;
constexpr double kMaxTime = 3600.0;              // [s] any duration or pace
constexpr std::int64_t kMaxPoolSize = 4096;      // copies of one pool, all made at start
constexpr std::int64_t kMaxHealth = 1000000;
constexpr std::int64_t kMaxDamage = 100000;
constexpr std::int64_t kMaxPrice = 100000;       // [tokens]
constexpr std::size_t kMaxEnemies = 200, kMaxPositions = 200, kMaxObstacles = 500, kMaxFireSources = 50,
                      kMaxLevels = 500, kMaxBuildings = 64, kMaxCurveKeys = 64;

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
    // `band`: how high above or below the ground this kind of thing may be.
    void operator()(engine::Vector3 p, const std::string& path, ErrorSink& sink,
                    const HeightBand& band = kInTheField) const {
        if (p.x < g_.min.x || p.x > g_.max.x || p.z < g_.min.y || p.z > g_.max.y)
            sink.Add(path, "lies outside the ground (x " + FormatVec2({g_.min.x, g_.max.x}) + ", z " +
                               FormatVec2({g_.min.y, g_.max.y}) + ")");
        else if (std::string fault = HeightBandFault(p.y, g_.y, band); !fault.empty())
            sink.Add(path, fault);
    }

private:
    GroundContent g_;
};

std::vector<engine::Vector3> ReadPositions(ObjectReader& r, std::string_view key, std::size_t minCount,
                                           const GroundCheck& onGround) {
    std::vector<engine::Vector3> out;
    r.Array(
        key, true, minCount,
        [&](const Json& v, const std::string& path, std::size_t) {
            if (auto p = ReadVec3(v, path, r.sink())) {
                onGround(*p, path, r.sink(), kStandsOnGround);
                out.push_back(*p);
            }
        },
        kMaxPositions);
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
    o.size = r.Vec3("size", PositiveUpTo(kMaxBoxSide), o.size);
    if (o.size.y > kMaxBoxHeight)
        sink.Add(ChildPath(r.PathOf("size"), 1), "must be at most " + std::to_string(static_cast<int>(kMaxBoxHeight)) +
                                                     " (a box's height; got " + Describe(Json(o.size.y)) + ")");
    o.yaw = r.OptFloat("yaw", Between(-360, 360)).value_or(0.0f);
    o.blocksPickup = r.OptBool("blocksPickup").value_or(false);
    return o;
}

std::vector<ObstacleContent> ReadObstacles(ObjectReader& r, const ContentRegistry& registry, const GroundCheck& onGround) {
    std::vector<ObstacleContent> out;
    r.Array(
        "obstacles", false, 0,
        [&](const Json& v, const std::string& path, std::size_t) {
            out.push_back(ReadObstacle(v, path, r.sink(), registry, onGround));
        },
        kMaxObstacles);
    return out;
}

// An optional "collider" capsule of a figure: radius and end-to-end height.
void ReadCapsule(ObjectReader& r, float& radius, float& height) {
    ObjectReader c = r.OptObject("collider");
    if (!c.ok()) return;
    radius = c.Float("radius", PositiveUpTo(kMaxFigureRadius), radius);
    height = c.Float("height", PositiveUpTo(kMaxFigureHeight), height);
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
        if (auto s = ReadFloat(v, path, PositiveUpTo(kMaxFigureSpeed), r.sink())) p.speeds[i] = *s;
    });
    p.rotationSpeed = r.Int("rotationSpeed", IntBetween(0, 1000), p.rotationSpeed);
    p.maxHealth = r.Int("maxHealth", IntBetween(1, kMaxHealth), p.maxHealth);
    p.maxBodies = r.Int("maxBodies", IntBetween(0, 100), p.maxBodies);
    p.offsetBody = r.Float("offsetBody", Between(0, 5), p.offsetBody);
    p.maxTokens = r.Int("maxTokens", IntBetween(1, 10000), p.maxTokens);
    p.regenerationTime = r.Float("regenerationTime", PositiveUpTo(kMaxTime), p.regenerationTime);
    p.healingTimerTickRate = r.Float("healingTimerTickRate", PositiveUpTo(kMaxTime), p.healingTimerTickRate);
    p.drag = r.Float("drag", Between(0, 1000), p.drag);
    ReadCapsule(r, p.colliderRadius, p.colliderHeight);
}

void ReadVirtualCamera(ObjectReader r, VirtualCameraContent& c) {
    if (!r.ok()) return;
    c.followOffset = r.Vec3("followOffset", Between(-kMaxOffset, kMaxOffset));
    c.fieldOfView = r.OptFloat("fieldOfView", {1.0, 179.0, false, false}).value_or(c.fieldOfView);
    c.followDamping = r.OptFloat("followDamping", Between(0, 60)).value_or(c.followDamping);
}

void ReadCameras(ObjectReader r, CameraContent& c) {
    if (!r.ok()) return;
    ReadVirtualCamera(r.Object("player"), c.player);
    ReadVirtualCamera(r.Object("flying"), c.flying);
    c.flyingPoint = r.Vec3("flyingPoint", Between(-kMaxFieldExtent, kMaxFieldExtent), c.flyingPoint);
    c.blendTime = r.OptFloat("blendTime", Between(0, 60)).value_or(c.blendTime);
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
        // Every copy is made when the game starts: a size past this would never finish loading.
        p.size = r.Int("size", IntBetween(1, kMaxPoolSize), 1);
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
        onGround(b.position, r.PathOf("position"), sink, kStandsOnGround);
        b.yaw = r.OptFloat("yaw", Between(-360, 360)).value_or(0.0f);
        {
            ObjectReader z = r.Object("buyZone");
            if (z.ok()) {
                b.buyZone.price = z.Int("price", IntBetween(0, kMaxPrice));
                b.buyZone.showWhenStart = z.Bool("showWhenStart", true);
                z.Array("openNextBuyZone", false, 0, [&](const Json& idv, const std::string& idPath, std::size_t) {
                    if (auto id = ReadString(idv, idPath, sink)) {
                        b.buyZone.openNextBuyZone.push_back(*id);
                        references.emplace_back(*id, idPath);
                        if (*id == b.id) sink.Add(idPath, "names the building's own zone (a zone cannot reveal itself)");
                    }
                });
                b.buyZone.padSize = z.OptVec2("padSize", PositiveUpTo(kMaxBoxSide)).value_or(b.buyZone.padSize);
            }
        }
        b.maxSlots = r.Int("maxSlots", IntBetween(1, 1000), b.maxSlots);
        b.progressTime = r.Float("progressTime", PositiveUpTo(kMaxTime), b.progressTime);
        b.tokenStock = r.Bool("tokenStock", b.tokenStock);
        b.modelOffset = r.OptVec3("modelOffset", Between(-kMaxOffset, kMaxOffset)).value_or(b.modelOffset);
        b.footprint = r.OptVec3("footprint", PositiveUpTo(kMaxBoxSide)).value_or(b.footprint);
        if (b.footprint.y > kMaxBoxHeight)
            sink.Add(ChildPath(r.PathOf("footprint"), 1), "must be at most " +
                                                              std::to_string(static_cast<int>(kMaxBoxHeight)) +
                                                              " (the model's height; got " + Describe(Json(b.footprint.y)) + ")");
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
    }, kMaxBuildings);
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
    g.min = r.Vec2("min", Between(-kMaxFieldExtent, kMaxFieldExtent), g.min);
    g.max = r.Vec2("max", Between(-kMaxFieldExtent, kMaxFieldExtent), g.max);
    g.y = r.OptFloat("y", Between(-100, 100)).value_or(0.0f);
    if (!(g.min.x < g.max.x && g.min.y < g.max.y))
        r.sink().Add(r.PathOf("max"), "must be greater than min in both x and z");
}

void ReadUi(ObjectReader r, UiContent& ui) {
    if (!r.ok()) return;
    {
        ObjectReader w = r.Object("winBar");
        if (w.ok()) {
            ui.winBarPosition = w.Vec2("position", Between(-10000, 10000));
            ui.winBarSize = w.Vec2("size", PositiveUpTo(10000), ui.winBarSize);
        }
    }
    ObjectReader l = r.Object("levelText");
    if (l.ok()) {
        ui.levelTextPosition = l.Vec2("position", Between(-10000, 10000));
        ui.levelTextSize = l.Float("fontSize", PositiveUpTo(1000), ui.levelTextSize);
        ui.levelTextFormat = l.String("format");
        if (!ui.levelTextFormat.empty() && ui.levelTextFormat.find("{n}") == std::string::npos)
            l.sink().Add(l.PathOf("format"), "must contain {n}, where the level's number goes (got " +
                                                 Describe(Json(ui.levelTextFormat)) + ")");
    }
}

void ReadLine(ObjectReader r, LineContent& line) {
    if (!r.ok()) return;
    line.center = r.Vec3("center", Between(-kMaxFieldExtent, kMaxFieldExtent));
    line.length = r.Float("length", PositiveUpTo(2 * kMaxFieldExtent), line.length);
    line.width = r.Float("width", PositiveUpTo(kMaxBoxSide), line.width);
    line.scrollSpeed = r.Float("scrollSpeed", Between(-100, 100), line.scrollSpeed);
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
    }, kMaxLevels);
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
    t.speed = r.Float("speed", PositiveUpTo(kMaxFigureSpeed), t.speed);
    ReadCapsule(r, t.colliderRadius, t.colliderHeight);
    if (pickedUp) t.assistanceRadius = r.OptFloat("assistanceRadius", PositiveUpTo(10)).value_or(t.assistanceRadius);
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
        w.damage = r.Int("damage", IntBetween(0, kMaxDamage), w.damage);
        w.speed = r.Float("speed", PositiveUpTo(kMaxProjectileSpeed), w.speed);
        const WeaponKind* kind = FindWeaponKind(w.type);
        if (kind && kind->blast()) {
            w.radius = r.Float("radius", PositiveUpTo(kMaxBlastRadius), kind->defaultRadius);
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
            auto key = ReadVec2(v, path, sink, Between(-kAboveGround, kAboveGround));
            if (!key) return;
            if (!out.heightCurve.empty() && key->x <= out.heightCurve.back().first) {
                sink.Add(ChildPath(path, 0), "must be greater than the key before (progress rises from key to key)");
                return;
            }
            if (key->y < 0.0f) sink.Add(ChildPath(path, 1), "must be ≥ 0: a height under the ground (got " + Describe(v[1]) + ")");
            out.heightCurve.emplace_back(key->x, key->y);
        }, kMaxCurveKeys);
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
    onGround(f.position, r.PathOf("position"), r.sink(), kStandsOnGround);
    f.winZoneSize = r.Vec2("winZoneSize", PositiveUpTo(kMaxBoxSide), f.winZoneSize);
    f.upFlagY = r.OptFloat("upFlagY", PositiveUpTo(kAboveGround)).value_or(f.upFlagY);
}

FireSourceContent ReadFireSource(const Json& v, const std::string& path, ErrorSink& sink, const GroundCheck& onGround) {
    FireSourceContent f;
    ObjectReader r(v, path, sink);
    if (!r.ok()) return f;
    f.weapon = r.Enum("weapon", kWeaponTypes);
    const WeaponKind* kind = FindWeaponKind(f.weapon);
    if (kind && !kind->firesFromSources())
        sink.Warn(r.PathOf("weapon"), "a " + f.weapon + " source never fires; its schedule runs, but no shot is seen");
    f.from = r.Vec3("from");
    onGround(f.from, r.PathOf("from"), sink);
    f.to = r.Vec3("to");
    onGround(f.to, r.PathOf("to"), sink);
    f.timeFly = r.Float("timeFly", PositiveUpTo(60), f.timeFly);
    f.recharge = r.Float("recharge", PositiveUpTo(kMaxTime), f.recharge);
    if (kind && kind->blast()) {
        f.radius = r.Float("radius", PositiveUpTo(kMaxBlastRadius), 2.0f);
        f.damage = r.Int("damage", IntBetween(0, kMaxDamage), 0);
    } else if (!f.weapon.empty()) {
        // Still checked as numbers, so a typo in them is a fault like anywhere else.
        const bool radius = r.OptFloat("radius", PositiveUpTo(kMaxBlastRadius)).has_value();
        const bool damage = r.OptInt("damage", IntBetween(0, kMaxDamage)).has_value();
        if (radius || damage)
            sink.Warn(r.PathOf(damage ? "damage" : "radius"),
                      "a " + f.weapon + " source's shots hurt nobody, so its radius and damage are not used");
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
    const std::optional<std::string> named = r.OptEnum("weapon", kWeaponTypes);
    if (auto c = EnumFromName<SoldierClass>(e.soldierClass); c && *c != SoldierClass::Soldier) {
        // The class decides the weapon.
        e.weapon = std::string(EnumName(WeaponFor(*c, WeaponType::Riffle)));
        if (named && *named != e.weapon)
            sink.Warn(r.PathOf("weapon"), "a " + e.soldierClass + " always carries the " + e.weapon +
                                              " of his class; the " + *named + " named here is not used");
        else if (named)
            sink.Warn(r.PathOf("weapon"), "a " + e.soldierClass + " always carries the weapon of his class; this key is not needed");
    } else if (named) {
        e.weapon = *named;
    }
    e.position = r.Vec3("position");
    onGround(e.position, r.PathOf("position"), sink, kStandsOnGround);
    e.yaw = r.OptFloat("yaw", Between(-360, 360)).value_or(e.yaw);
    e.health = r.OptInt("health", IntBetween(1, kMaxHealth)).value_or(e.health);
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

// The navigation the scene bakes for a level: the ground, the base's boxes, every building's
// model footprint and the level's own boxes.
engine::NavMeshBuildSettings LevelNavSettings(const GameContent& g) {
    engine::NavMeshBuildSettings nav;
    nav.groundMin = g.ground.min;
    nav.groundMax = g.ground.max;
    nav.groundY = g.ground.y;
    return nav;
}

std::vector<engine::NavMeshBox> LevelNavBoxes(const GameContent& g, const LevelContent& level) {
    std::vector<engine::NavMeshBox> boxes;
    for (const ObstacleContent& o : g.obstacles) boxes.push_back({o.center, o.size, o.yaw});
    for (const BuildingContent& b : g.buildings) {
        const float r = b.yaw * 3.14159265f / 180.0f;
        const engine::Vector3 o = b.modelOffset;
        const engine::Vector3 c = b.position + engine::Vector3(o.x * std::cos(r) + o.z * std::sin(r), o.y + b.footprint.y * 0.5f,
                                                               -o.x * std::sin(r) + o.z * std::cos(r));
        boxes.push_back({c, b.footprint, b.yaw});
    }
    for (const ObstacleContent& o : level.obstacles) boxes.push_back({o.center, o.size, o.yaw});
    return boxes;
}

// The scene bakes each level's navigation when the level is built; a level whose mesh cannot be
// baked, or whose places soldiers and the player walk to are cut off, is refused here instead of
// being found out in the middle of play.
void CheckLevelNavigation(const GameContent& g, const LevelContent& level, ErrorSink& sink) {
    engine::NavMesh mesh;
    bool baked = false;
    std::string why = "the navigation mesh cannot be baked";
    {
        engine::LogCapture capture;
        baked = mesh.Bake(LevelNavSettings(g), LevelNavBoxes(g, level));
        constexpr std::string_view kPrefix = "NavMesh: cannot bake: ";
        for (const engine::LogLine& line : capture.lines())
            if (line.level == engine::LogLevel::Error && line.text.starts_with(kPrefix))
                why = "the navigation mesh cannot be baked: " + line.text.substr(kPrefix.size());
    }
    if (!baked) {
        sink.Add(level.obstacles.empty() ? "" : "/obstacles", why);
        return;
    }
    // Where the player starts: every level puts him there.
    engine::Vector3 start;
    if (!mesh.ClosestPoint(g.player.spawn, start)) return;
    std::vector<engine::Vector3> corners;
    // A place the player or a soldier walks to is reached when the path ends this close to it:
    // the mesh keeps an agent's radius from every box.
    constexpr float kReach = 1.0f;
    auto reachable = [&](engine::Vector3 p) {
        if (!mesh.FindPath(start, p, corners) || corners.empty()) return false;
        const engine::Vector3 end = corners.back();
        const float dx = end.x - p.x, dz = end.z - p.z;
        return dx * dx + dz * dz <= kReach * kReach;
    };
    auto check = [&](const std::vector<engine::Vector3>& points, std::string_view key) {
        for (std::size_t i = 0; i < points.size(); ++i)
            if (!reachable(points[i]))
                sink.Add(ChildPath(ChildPath("", key), i),
                         "cannot be reached over the ground from the player's spawn (/player/spawn of game.json): "
                         "obstacles close it in");
    };
    check(level.soldierPositions, "soldierPositions");
    check(level.mortarPositions, "mortarPositions");
    check(level.dropPositions, "dropPositions");
    // The level is won in the flag's capture area: the player must be able to walk into it.
    if (!WalkEndsInside(mesh, start, g.flag.position, g.flag.winZoneSize))
        sink.Add(level.obstacles.empty() ? "" : "/obstacles",
                 "close off the flag's capture area (/flag of game.json) from the player's spawn: the level could "
                 "never be won");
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

void CheckLevel(const GameContent& game, const LevelContent& level, ErrorSink& sink) {
    const std::size_t before = sink.count();
    CheckLevelPlaces(game, level, sink);
    if (sink.count() == before) CheckLevelNavigation(game, level, sink);
}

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

std::optional<std::string> ReadContentBytes(const std::string& path, std::string& why) {
    return engine::Storage::ReadBoundedFile(path, kMaxFileBytes, &why);
}

std::optional<std::size_t> FirstInvalidUtf8(std::string_view text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len = 0;
        std::uint32_t cp = 0, min = 0;
        if ((c & 0xE0) == 0xC0) len = 2, cp = c & 0x1F, min = 0x80;
        else if ((c & 0xF0) == 0xE0) len = 3, cp = c & 0x0F, min = 0x800;
        else if ((c & 0xF8) == 0xF0) len = 4, cp = c & 0x07, min = 0x10000;
        else return i;
        if (i + len > n) return i;
        for (std::size_t k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return i;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Overlong forms, UTF-16 surrogates and values past Unicode's end are not UTF-8 either.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
        i += len;
    }
    return std::nullopt;
}

std::string LineAndColumn(std::string_view text, std::size_t byte) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') ++line, column = 1;
        else ++column;
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

bool CheckUtf8(std::string_view text, ErrorSink& sink) {
    const std::optional<std::size_t> bad = FirstInvalidUtf8(text);
    if (!bad) return true;
    char byte[8];
    std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned>(static_cast<unsigned char>(text[*bad])));
    sink.Add(LineAndColumn(text, *bad), std::string("is not UTF-8 text: the byte ") + byte +
                                            " here does not begin a valid character (save the file as UTF-8)");
    return false;
}

std::optional<std::string> ReadTextFile(const std::string& path, ErrorSink& sink) {
    std::string why;
    std::optional<std::string> text = ReadContentBytes(path, why);
    if (!text) {
        sink.Add("", why);
        return std::nullopt;
    }
    if (!CheckUtf8(*text, sink)) return std::nullopt;
    return text;
}

std::optional<Json> ParseJsonValue(std::string_view text, ErrorSink& sink) {
    if (const std::optional<std::size_t> deep = FirstTooDeep(text)) {
        sink.Add(LineAndColumn(text, *deep), "nests lists and objects deeper than " + std::to_string(kMaxJsonDepth) +
                                                 " levels (no file of the game needs that many)");
        return std::nullopt;
    }
    Json root;
    try {
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // e.byte is the 1-based offset of the character that broke the parse; the line and column
        // are what an editor shows.
        const std::size_t end = std::min<std::size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
        std::string what = e.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..." -> the reason.
        if (auto colon = what.find(": "); colon != std::string::npos) what = what.substr(colon + 2);
        sink.Add(LineAndColumn(text, end), "is not valid JSON: " + what);
        return std::nullopt;
    } catch (const Json::exception& e) {
        sink.Add("", std::string("is not valid JSON: ") + e.what());
        return std::nullopt;
    }
    return root;
}

std::optional<Json> ParseJsonText(std::string_view text, ErrorSink& sink) {
    std::optional<Json> root = ParseJsonValue(text, sink);
    if (root && !root->is_object()) {
        sink.Add("/", "must be an object { ... } (got " + Describe(*root) + ")");
        return std::nullopt;
    }
    return root;
}

std::optional<Json> ReadJsonFile(const std::string& path, ErrorSink& sink) {
    std::optional<std::string> text = ReadTextFile(path, sink);
    if (!text) return std::nullopt;
    return ParseJsonText(*text, sink);
}
GameContent ReadGame(const Json& json, ErrorSink& sink, const ContentRegistry& registry) {
    GameContent g;
    ObjectReader root(json, "", sink);
    if (!root.ok()) return g;
    // The ground first: every position in the file is checked against it.
    ReadGround(root.Object("ground"), g.ground);
    GroundCheck onGround(g.ground);
    ReadPlayer(root.Object("player"), g.player);
    onGround(g.player.spawn, "/player/spawn", sink, kStandsOnGround);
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
    r.Array(
        "enemies", true, 1,
        [&](const Json& v, const std::string& path, std::size_t) { l.enemies.push_back(ReadEnemy(v, path, sink, onGround)); },
        kMaxEnemies);
    // The five starting riflemen run to the first five battle positions.
    l.soldierPositions = ReadPositions(r, "soldierPositions", 5, onGround);
    l.mortarPositions = ReadPositions(r, "mortarPositions", 0, onGround);
    // Each supply drop lands on one of these.
    l.dropPositions = ReadPositions(r, "dropPositions", 1, onGround);
    l.obstacles = ReadObstacles(r, registry, onGround);
    r.Array(
        "fireSources", false, 0,
        [&](const Json& v, const std::string& path, std::size_t) {
            l.fireSources.push_back(ReadFireSource(v, path, sink, onGround));
        },
        kMaxFireSources);
    return l;
}

LoadResult LoadContent(const std::string& dir, const ContentRegistry& registry) {
    LoadResult result;
    result.content.dir = dir;
    const std::string gamePath = (fs::path(dir) / "game.json").string();
    ErrorSink gameSink(DisplayPath(gamePath), result.errors, &result.warnings);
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
        result.errors.insert(result.errors.end(), animations.faults.begin(), animations.faults.end());
        result.content.animations = std::move(animations.library);
        // The player's animator is driven through this controller; the code needs it.
        if (animations.ok() && !result.content.animations.FindController("player"))
            result.errors.push_back({DisplayPath((fs::path(dir) / "animation.json").string()), "/controllers",
                                     "has no controller named \"player\" (the player's animator needs it)"});
    }
    for (std::size_t i = 0; i < result.content.levelFiles.size(); ++i) {
        const std::string& file = result.content.levelFiles[i];
        const std::string path = (fs::path(dir) / "levels" / file).string();
        ErrorSink levelSink(DisplayPath(path), result.errors, &result.warnings);
        LevelContent level;
        level.file = file;
        // A level file that is not there is a fault of the list that names it.
        std::string why;
        std::optional<std::string> levelText = ReadContentBytes(path, why);
        if (!levelText) {
            gameSink.Add(ChildPath("/levels", i), "names " + Describe(Json(file)) + ", but " + DisplayPath(path) + " " + why);
        } else if (CheckUtf8(*levelText, levelSink)) {
            if (auto levelJson = ParseJsonText(*levelText, levelSink)) {
                level = ReadLevel(*levelJson, levelSink, result.content, registry);
                level.file = file;
                if (levelSink.count() == 0) CheckLevel(result.content, level, levelSink);
            }
        }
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
