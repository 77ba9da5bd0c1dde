#pragma once
// What the readers of game.json and the level files share: the sane ranges of the designers'
// numbers, the ground check every position goes through, and each section's reader, which
// LoadContent (content_loader.cpp) calls in file order. For the content folder's own files only.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "combat/weapon_settings.h"  // kMaxBlastRadius
#include "content/content_loader.h"
#include "content/content_registry.h"
#include "content/game_content.h"
#include "content/json_reader.h"
#include "content/standing_check.h"
#include "platform/math.h"
#include "platform/number_text.h"

namespace outpost::content {

// Sane ranges of the designers' numbers. Past them a value is a typo that makes a level
// unplayable (a wall a kilometre high, an ally crossing the field in one frame, a pool whose
// copies never finish being made) rather than a design.
constexpr double kMaxFieldExtent = 500.0;       // [units] ground corners within +-this
constexpr float kAboveGround = 20.0f;           // [units] heights above the ground (curves, the raised flag)
constexpr double kMaxBoxSide = 200.0;           // [units] a box's or zone's side along the ground
constexpr double kMaxBoxHeight = 20.0;          // [units] a box's height
constexpr double kMaxOffset = 100.0;            // [units] offsets from an object (cameras, models)
constexpr double kMaxFigureSpeed = 50.0;        // [units / s] the player and soldiers
constexpr double kMaxProjectileSpeed = 1000.0;  // [units / s]
constexpr double kMaxFigureRadius = 5.0;        // [units] a figure's collider
constexpr double kMaxFigureHeight = 10.0;
constexpr double kMaxTime = 3600.0;          // [s] any duration or pace
constexpr std::int64_t kMaxPoolSize = 4096;  // copies of one pool, all made at start
constexpr std::int64_t kMaxHealth = 1000000;
constexpr std::int64_t kMaxDamage = 100000;
constexpr std::int64_t kMaxPrice = 100000;  // [tokens]
constexpr std::size_t kMaxEnemies = 200, kMaxPositions = 200, kMaxObstacles = 500, kMaxFireSources = 50,
                      kMaxLevels = 500, kMaxBuildings = 64, kMaxCurveKeys = 64;

inline std::string FormatVec2(engine::Vector2 v) {
    return engine::FormatNumber(v.x) + ".." + engine::FormatNumber(v.y);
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
        else if (std::string fault = HeightBandFault(p.y, g_.y, band); !fault.empty()) sink.Add(path, fault);
    }

  private:
    GroundContent g_;
};

// A number as a designer wrote it: 0.9, not 0.8999999761581421.
inline std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// ---- game.json: the base (base_reader.cpp) ----------------------------------------------------
std::vector<engine::Vector3> ReadPositions(ObjectReader& r, std::string_view key, std::size_t minCount,
                                           const GroundCheck& onGround);
std::vector<ObstacleContent> ReadObstacles(ObjectReader& r, const ContentRegistry& registry,
                                           const GroundCheck& onGround);
void ReadCapsule(ObjectReader& r, float& radius, float& height);
void ReadPlayer(ObjectReader r, PlayerContent& p);
void ReadCameras(ObjectReader r, CameraContent& c);
void ReadPools(ObjectReader& root, GameContent& g, const ContentRegistry& registry);
void CheckPoolSizes(GameContent& g, ErrorSink& sink);
void ReadLayers(ObjectReader r, LayerContent& layers);
void ReadGround(ObjectReader r, GroundContent& g);
void ReadUi(ObjectReader r, UiContent& ui);
void ReadLine(ObjectReader r, LineContent& line);
void ReadLevelList(ObjectReader& r, GameContent& g);

// ---- game.json: the buildings (buildings_reader.cpp) ------------------------------------------
void ReadBuildings(ObjectReader& root, GameContent& g, const ContentRegistry& registry, const GroundCheck& onGround);

// ---- The battle: soldiers, weapons, projectiles, flag, fire sources, enemies (battle_reader.cpp)
int SoldierAnimationValue(std::string_view name);
void ReadSoldiers(ObjectReader r, SoldiersContent& s);
void ReadWeapons(ObjectReader& root, GameContent& g);
// A small count as a sentence says it ("nine"); past twelve, in digits.
std::string CountInWords(std::size_t n);
void ReadProjectiles(ObjectReader r, GameContent& g);
void ReadFlag(ObjectReader r, FlagContent& f, const GroundCheck& onGround);
FireSourceContent ReadFireSource(const Json& v, const std::string& path, ErrorSink& sink, const GroundCheck& onGround);
EnemyContent ReadEnemy(const Json& v, const std::string& path, ErrorSink& sink, const GroundCheck& onGround);

// ---- Checks across files, once each file is sound on its own (cross_file_checks.cpp) ----------
void CheckWeaponAnimations(const GameContent& g, ErrorSink& sink);
void CheckBattlePools(const GameContent& g, ErrorSink& sink);

}  // namespace outpost::content
