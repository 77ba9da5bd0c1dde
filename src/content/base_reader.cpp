// The base in game.json: ground, player, cameras, pools, layers, interface, line, obstacles, level list.
#include "content/reader_parts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "core/game_layers.h"
#include "core/game_types.h"
#include "models/models.h"

namespace outpost::content {

namespace {

// Trigger layers whose behaviours never look at what touches them: only the player may reach them.
constexpr const char* kPlayerOnlyLayers[] = {"Building", "Pickup", "WinZone", "Token"};

}  // namespace

// Entries that ReadVec3 cannot read are skipped, so the result can be shorter than the JSON array
// and its indices need not match the file's. The ground check gets the sink and its outcome is not
// looked at here: a point that fails it still lands in the list.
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

namespace {

// Returns a default obstacle when the entry is no usable object, and the caller stores whatever
// comes back. A faulty entry therefore still takes a place in the list, and only the sink tells
// that something was wrong with it.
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
    // The side limit above covers all three axes at once, so the height needs a second test
    // against its own limit. Child index 1 points the fault at the y component of the [x, y, z]
    // array instead of at the whole size.
    if (o.size.y > kMaxBoxHeight)
        sink.Add(ChildPath(r.PathOf("size"), 1), "must be at most " + std::to_string(static_cast<int>(kMaxBoxHeight)) +
                                                     " (a box's height; got " + Describe(Json(o.size.y)) + ")");
    o.yaw = r.OptFloat("yaw", Between(-360, 360)).value_or(0.0f);
    o.blocksPickup = r.OptBool("blocksPickup").value_or(false);
    return o;
}

}  // namespace

std::vector<ObstacleContent> ReadObstacles(ObjectReader& r, const ContentRegistry& registry,
                                           const GroundCheck& onGround) {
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
    // Without a usable collider both references keep the values the caller came with; the same
    // values are handed on as fallbacks for the two reads below.
    if (!c.ok()) return;
    radius = c.Float("radius", PositiveUpTo(kMaxFigureRadius), radius);
    height = c.Float("height", PositiveUpTo(kMaxFigureHeight), height);
    // The cylinder between the caps may shrink to nothing but not below: radius 0.5 with height
    // 1.0 passes as a sphere, height 0.9 is a fault.
    if (height < 2.0f * radius)
        r.sink().Add(c.PathOf("height"), "must be at least twice the radius (a capsule's caps alone are that tall)");
}

// Fills p in place. Most numbers pass the value already in p as their fallback, so p must arrive
// with sensible defaults. The ranges are part of the contract with the game: maxBodies may be 0,
// for example, while maxHealth and maxTokens start at 1.
void ReadPlayer(ObjectReader r, PlayerContent& p) {
    if (!r.ok()) return;
    p.spawn = r.Vec3("spawn");
    r.Array("speeds", true, 3, [&](const Json& v, const std::string& path, std::size_t i) {
        // The 3 given to Array is a minimum, not a cap. This guard must come before the write
        // below, since a fourth entry would otherwise be stored past the three speeds.
        if (i >= 3) {
            r.sink().Add(path, "is one too many: speeds are [war zone, carrying, otherwise]");
            return;
        }
        // The position in the array decides which speed is set. An unreadable entry leaves its own
        // slot at the default and does not shift the ones after it.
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

namespace {

// Shared by both cameras. The follow offset is read as a required key, while field of view and
// damping are optional and keep what c already holds when they are absent.
void ReadVirtualCamera(ObjectReader r, VirtualCameraContent& c) {
    if (!r.ok()) return;
    c.followOffset = r.Vec3("followOffset", Between(-kMaxOffset, kMaxOffset));
    c.fieldOfView = r.OptFloat("fieldOfView", {1.0, 179.0, false, false}).value_or(c.fieldOfView);
    c.followDamping = r.OptFloat("followDamping", Between(0, 60)).value_or(c.followDamping);
}

}  // namespace

std::string CountInWords(std::size_t n) {
    static constexpr const char* kWords[] = {"zero",  "one",   "two",  "three", "four",   "five",  "six",
                                             "seven", "eight", "nine", "ten",   "eleven", "twelve"};
    // The bound is tested before the table is indexed. The table covers 0 to 12, so 12 gives
    // "twelve" and 13 falls through to the digits "13".
    return n < std::size(kWords) ? kWords[n] : std::to_string(n);
}

void ReadCameras(ObjectReader r, CameraContent& c) {
    if (!r.ok()) return;
    ReadVirtualCamera(r.Object("player"), c.player);
    ReadVirtualCamera(r.Object("flying"), c.flying);
    c.flyingPoint = r.Vec3("flyingPoint", Between(-kMaxFieldExtent, kMaxFieldExtent), c.flyingPoint);
    c.blendTime = r.OptFloat("blendTime", Between(0, 60)).value_or(c.blendTime);
}

// Works in two passes: the array callback collects the pools and remembers where each tag was
// first used, then the loop at the end reports the tags that no entry named. A pool with a
// repeated tag is reported but still stored.
void ReadPools(ObjectReader& root, GameContent& g, const ContentRegistry& registry) {
    ErrorSink& sink = root.sink();
    std::map<std::string, std::string> firstPathOfTag;
    const auto templates = registry.PoolTemplateNames();
    root.Array("pools", true, 1, [&](const Json& v, const std::string& path, std::size_t) {
        ObjectReader r(v, path, sink);
        if (!r.ok()) return;
        PoolContent p;
        p.tag = r.Enum("tag", PoolTags());
        p.templateName = r.Enum("template", templates);
        // Every copy is made when the game starts: a size past this would never finish loading.
        p.size = r.Int("size", IntBetween(1, kMaxPoolSize), 1);
        // Entries without a usable tag stay out of the map; otherwise two of them would also be
        // reported as repeats of each other.
        if (!p.tag.empty()) {
            // emplace leaves an existing entry alone, so a third use of a tag is reported against
            // the first path too, not against the second.
            auto [it, fresh] = firstPathOfTag.emplace(p.tag, path);
            if (!fresh) sink.Add(r.PathOf("tag"), "repeats the tag of " + it->second + " (each tag has one pool)");
        }
        g.pools.push_back(std::move(p));
    });
    // With no array to look at, every tag would be listed as missing on top of the real fault. Has
    // must be tested first, because Raw's result is dereferenced right after it.
    if (!root.Has("pools") || !root.Raw("pools")->is_array()) return;
    for (auto tag : PoolTags())
        if (!firstPathOfTag.count(std::string(tag)))
            sink.Add("/pools", "has no pool for the tag \"" + std::string(tag) + "\" (the game takes copies of all " +
                                   CountInWords(PoolTags().size()) + ")");
}

void CheckPoolSizes(GameContent& g, ErrorSink& sink) {
    // The token cycle must never hand out a token that is still on the player's back or lying on
    // the field: a full back, the starting pile and one burst supply drop can all exist at once.
    constexpr int kStartingPile = 5, kDropTokens = 10;
    for (std::size_t i = 0; i < g.pools.size(); ++i) {
        const PoolContent& p = g.pools[i];
        if (p.tag != "Token") continue;
        // Needs both the player and the pools to be read already, so call this after ReadPlayer
        // and ReadPools. With maxTokens 20 the pool needs 20 + 5 + 10 = 35 tokens: a size of 35
        // passes, 34 is a fault.
        const int need = g.player.maxTokens + kStartingPile + kDropTokens;
        if (p.size < need)
            sink.Add(ChildPath(ChildPath("/pools", i), "size"),
                     "is too small: a full back (" + std::to_string(g.player.maxTokens) +
                         ", /player/maxTokens), the "
                         "starting pile (5) and a supply drop (10) need at least " +
                         std::to_string(need) + " tokens (got " + std::to_string(p.size) + ")");
    }
}

// The order of the three steps matters. The names are stored first, because the collide pairs are
// resolved through LayerContent::Find; the pairs then fill a set, which the last step searches for
// the player's required contacts.
void ReadLayers(ObjectReader r, LayerContent& layers) {
    if (!r.ok()) return;
    ErrorSink& sink = r.sink();
    ObjectReader names = r.Object("names");
    std::map<int, std::string> nameOfNumber;
    if (names.ok()) {
        // Layer names are free keys, so the raw object is walked to discover them, while the
        // number of each is still read through the ObjectReader to get its range check and fault
        // path.
        if (const Json* obj = r.Raw("names")) {
            for (auto it = obj->begin(); it != obj->end(); ++it) {
                const std::string& name = it.key();
                auto number = names.Int(name, IntBetween(0, 31), -1);
                // -1 is the fallback for a number that could not be read. Skipping it keeps
                // layers.names to numbers within 0..31, which lets Find use -1 for "not found".
                if (number < 0) continue;
                auto [at, fresh] = nameOfNumber.emplace(number, name);
                if (!fresh) {
                    sink.Add(names.PathOf(name),
                             "uses layer " + std::to_string(number) + ", which \"" + at->second + "\" already has");
                    continue;
                }
                layers.names.emplace_back(name, number);
            }
            for (const FixedLayer& f : game_layers::kFixed) {
                // Absence is tested on the raw object and not on Find, which also gives -1 for a
                // name whose number was rejected above. Such a name has its fault already, and the
                // n >= 0 test keeps it from getting a second one here.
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
                    sink.Add(names.path(),
                             std::string("has no layer \"") + t + "\" (the scene puts those triggers on it)");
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
        // Both names are checked before returning, so a pair with two unknown names gets two
        // faults in one run.
        if (na < 0) sink.Add(ChildPath(path, 0), "names no layer of /layers/names (got " + Describe(v[0]) + ")");
        if (nb < 0) sink.Add(ChildPath(path, 1), "names no layer of /layers/names (got " + Describe(v[1]) + ")");
        if (na < 0 || nb < 0) return;
        // Each player-only layer is tested by itself: ["Player", "Pickup"] passes, ["Pickup",
        // "Pickup"] is a fault, and ["Building", "Token"] gives two faults, one for each side. The
        // pair is still recorded afterwards.
        for (const char* t : kPlayerOnlyLayers) {
            const bool aIs = a == t, bIs = b == t;
            if ((aIs || bIs) && !(a == "Player" || b == "Player"))
                sink.Add(path, std::string("lets \"") + (aIs ? b : a) + "\" reach " + t +
                                   " triggers, which must react to the player alone");
        }
        // Collision has no direction, so the smaller number goes first in the key: the pairs (3,
        // 7) and (7, 3) both become (3, 7), and the second is a repeat. The lookup further down
        // must build its key the same way.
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
            // A required layer without a usable number was reported while the names were read, so
            // it is not reported again as a missing pair.
            if (n < 0) continue;
            if (!seen.count({std::min(player, n), std::max(player, n)}))
                sink.Add(r.PathOf("collide"), std::string("must let the player reach ") + t +
                                                  " triggers ([\"Player\", \"" + t + "\"] is missing)");
        }
    }
}

void ReadGround(ObjectReader r, GroundContent& g) {
    if (!r.ok()) return;
    g.min = r.Vec2("min", Between(-kMaxFieldExtent, kMaxFieldExtent), g.min);
    g.max = r.Vec2("max", Between(-kMaxFieldExtent, kMaxFieldExtent), g.max);
    g.y = r.OptFloat("y", Between(-100, 100)).value_or(0.0f);
    // These are two-dimensional bounds whose second component is the world's z; the height is the
    // separate y. Equal bounds fail as well: min [-20, -10] with max [20, -10] has no depth in z.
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
        // The level's number replaces {n}, so "Level {n}" passes and "Level 1" is a fault. An
        // empty format is left out of this test.
        if (!ui.levelTextFormat.empty() && ui.levelTextFormat.find("{n}") == std::string::npos)
            l.sink().Add(l.PathOf("format"), "must contain {n}, where the level's number goes (got " +
                                                 Describe(Json(ui.levelTextFormat)) + ")");
    }
}

// Center coordinates run from -kMaxFieldExtent to +kMaxFieldExtent, hence a length of up to twice
// that, the full span. The scroll speed may be negative or zero, unlike length and width.
void ReadLine(ObjectReader r, LineContent& line) {
    if (!r.ok()) return;
    line.center = r.Vec3("center", Between(-kMaxFieldExtent, kMaxFieldExtent));
    line.length = r.Float("length", PositiveUpTo(2 * kMaxFieldExtent), line.length);
    line.width = r.Float("width", PositiveUpTo(kMaxBoxSide), line.width);
    line.scrollSpeed = r.Float("scrollSpeed", Between(-100, 100), line.scrollSpeed);
}

namespace {

// Level files are named, not pathed: a name can never reach outside the levels folder.
bool IsPlainJsonFileName(const std::string& name) {
    // Six characters is the shortest possible name, one before ".json" as in "a.json". The length
    // test must stay first: on a name shorter than five, size() - 5 below would wrap around.
    // Refusing a leading dot also rules out "..".
    if (name.size() < 6 || name.size() > 100 || name[0] == '.') return false;
    if (name.compare(name.size() - 5, 5, ".json") != 0) return false;
    // Neither slash nor backslash is in the accepted set, which is what holds the name to a single
    // path component. The parameter is unsigned char because isalnum is undefined for negative
    // values, which bytes of non-ASCII text can be.
    return std::all_of(name.begin(), name.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_' || c == '.'; });
}

}  // namespace

void ReadLevelList(ObjectReader& r, GameContent& g) {
    std::set<std::string> seen;
    r.Array(
        "levels", true, 1,
        [&](const Json& v, const std::string& path, std::size_t) {
            auto name = ReadString(v, path, r.sink());
            if (!name) return;
            if (!IsPlainJsonFileName(*name)) {
                r.sink().Add(path,
                             "must be a file name in levels/ such as \"01-first.json\" (letters, digits, - _ .; got " +
                                 Describe(v) + ")");
                return;
            }
            // Names are compared by exact spelling. Only names that passed the checks above enter
            // the set, and levelFiles keeps the order of the JSON list.
            if (!seen.insert(*name).second) {
                r.sink().Add(path, "lists " + Describe(v) + " a second time");
                return;
            }
            g.levelFiles.push_back(*name);
        },
        kMaxLevels);
}

// Linear search over the stored pairs. -1 means unknown and cannot be mistaken for a layer, since
// ReadLayers stores no negative number; callers must test for it before using the result.
std::int32_t LayerContent::Find(const std::string& name) const {
    for (const auto& [n, number] : names)
        if (n == name) return number;
    return -1;
}

}  // namespace outpost::content
