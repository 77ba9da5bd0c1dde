/*
 * Gathers the figures a run reports and hashes the game's state. The listeners set up by Subscribe
 * fill a RunRecorder while the run goes on; Summarize combines it with the world, the scene, the
 * log counts and the units, adds the StateHash, and ToLine prints the result. The hash depends on
 * what goes in and in which order, so adding, dropping or moving a value in StateHash or HashTree
 * makes hashes kept from before stop matching.
 */
#include "session/run_summary.h"

#include <bit>
#include <cstdio>
#include <cstring>

#include "buildings/building.h"
#include "buildings/buy_zone.h"
#include "scene/scene_builder.h"
#include "core/global_event_manager.h"
#include "core/global_var.h"
#include "readout/presentation.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/world.h"
#include "player/player_controller.h"
#include "player/player_health.h"
#include "player/player_stacking.h"
#include "units/allied_soldier.h"
#include "units/units_manager.h"

namespace outpost::session {
namespace {

class Fnv {
  public:
    void Bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) {
            h_ ^= p[i];
            h_ *= 0x100000001b3ULL;
        }
    }
    // Integers go in as they lie in memory, so the hash also depends on the machine's byte order.
    void U64(std::uint64_t v) { Bytes(&v, sizeof v); }
    void I32(std::int32_t v) { Bytes(&v, sizeof v); }
    void F32(float v) {
        // -0 and 0 are the same place.
        if (v == 0.0f) v = 0.0f;
        Bytes(&v, sizeof v);  // its bits
    }
    void Str(const std::string& s) {
        U64(s.size());
        Bytes(s.data(), s.size());
    }
    std::uint64_t value() const { return h_; }

  private:
    std::uint64_t h_ = 0xcbf29ce484222325ULL;
};

void HashTree(const engine::GameObject& o, Fnv& h) {
    // Leaves out the object and everything below it, so what is only shown cannot change the hash.
    if (IsPresentation(o)) return;
    h.Str(o.name());
    h.I32(o.activeSelf() ? 1 : 0);
    const engine::Vector3 p = o.transform().position();
    h.F32(p.x);
    h.F32(p.y);
    h.F32(p.z);
    const engine::Transform& t = o.transform();
    int children = 0;
    for (int i = 0; i < t.childCount(); ++i) children += IsPresentation(t.GetChild(i)->gameObject()) ? 0 : 1;
    // The count keeps differently shaped trees apart: a chain of three objects gives counts 1, 1,
    // 0, a parent with two children 2, 0, 0. It must skip the same objects as the return at the
    // top.
    h.I32(children);
    for (int i = 0; i < t.childCount(); ++i) HashTree(t.GetChild(i)->gameObject(), h);
}

}  // namespace

void RunRecorder::Subscribe() {
    GlobalEventManager::OnLevelRestart.AddListener(this, [this] {
        ++generations;
        playing = GlobalVar::level;
        // Set anew at each restart, so a win's time covers only the last attempt: generated at 30
        // s and won at 173.2 s, it is kept as 143.2.
        levelStart = world().time();
    });
    GlobalEventManager::OnLevelComplete.AddListener(this, [this] {
        // Uses the level remembered at generation, so the win is credited rightly even if
        // GlobalVar::level has already moved on.
        wins.push_back({playing, world().time() - levelStart});
    });
    GlobalEventManager::OnPlayerDead.AddListener(this, [this] { ++deaths; });
}

std::uint64_t StateHash(engine::World& world, const scene::SceneContext& scene) {
    Fnv h;
    h.U64(world.frameCount());
    h.I32(GlobalVar::level);
    h.I32(GlobalVar::BattleStart ? 1 : 0);
    h.U64(engine::Random::State());
    h.U64(GlobalVar::random ? GlobalVar::random->state() : 0);
    // Only live roots start a walk; children are reached through their parent, and would be hashed
    // twice if they started one too.
    for (engine::GameObject* o : world.allObjects())
        if (o && engine::Object::IsLive(o->handle()) && !o->transform().parent()) HashTree(*o, h);
    if (PlayerController* p = scene.player.get()) {
        h.I32(p->canControl ? 1 : 0);
        h.I32(p->bodies);
        if (p->playerStacking) h.I32(p->playerStacking->tokenCount);
        if (p->playerHealth) h.I32(p->playerHealth->health);
    }
    for (std::size_t i = 0; i < scene.buildings.size(); ++i) {
        if (Building* b = scene.buildings[i].get()) {
            h.I32(b->isOpen ? 1 : 0);
            h.I32(b->curTokens);
        }
        // Zones are matched to buildings by index, and the list may be shorter; a missing zone
        // adds nothing to the hash.
        if (BuyZone* z = i < scene.buyZones.size() ? scene.buyZones[i].get() : nullptr) h.I32(z->curPrice);
    }
    return h.value();
}

// The recorder may be null, which leaves wins empty and deaths at 0. The activity, watching and
// reload fields keep their defaults here, so a caller that wants them in the line sets them before
// ToLine.
RunSummary Summarize(engine::World& world, const scene::SceneContext& scene, const RunRecorder* recorder) {
    RunSummary s;
    s.frames = world.frameCount();
    s.seconds = world.time();
    s.level = GlobalVar::level;
    if (PlayerController* p = scene.player.get()) {
        s.player = p->transform().position();
        s.bodies = p->bodies;
        if (p->playerStacking) s.tokens = p->playerStacking->tokenCount;
        if (p->playerHealth) s.health = p->playerHealth->health;
    }
    s.buildingCount = static_cast<std::int32_t>(scene.buildings.size());
    for (std::size_t i = 0; i < scene.buildings.size(); ++i) {
        if (Building* b = scene.buildings[i].get(); b && b->isOpen) ++s.buildingsOpen;
        // Without a content entry for the building, its index serves as the id, so each building
        // still gets a price entry.
        const std::string id =
            scene.content && i < scene.content->buildings.size() ? scene.content->buildings[i].id : std::to_string(i);
        BuyZone* z = i < scene.buyZones.size() ? scene.buyZones[i].get() : nullptr;
        s.zonePrices.emplace_back(id, z ? z->curPrice : 0);
    }
    s.infoLines = engine::Log::Count(engine::LogLevel::Info);
    s.warningLines = engine::Log::Count(engine::LogLevel::Warning);
    s.errorLines = engine::Log::Count(engine::LogLevel::Error);
    if (UnitsManager* units = UnitsManager::instance.get()) {
        for (const auto& a : units->alliedSoldiers)
            if (a && a->IsShow() && !a->IsDead()) ++s.allies;
        s.enemies = static_cast<std::int32_t>(units->liveEnemySoldiers.size());
    }
    if (const RunRecorder* r = recorder) {
        for (const auto& w : r->wins) s.wins.emplace_back(w.level, w.time);
        s.deaths = r->deaths;
    }
    s.hash = StateHash(world, scene);
    return s;
}

std::string RunSummary::ToLine() const {
    char buf[256];
    std::snprintf(buf, sizeof buf, "frames=%llu time=%.3f level=%d player=%.3f,%.3f,%.3f tokens=%d bodies=%d health=%d",
                  static_cast<unsigned long long>(frames), seconds, level, player.x, player.y, player.z, tokens, bodies,
                  health);
    std::string line = buf;
    line += " buildings_open=" + std::to_string(buildingsOpen) + "/" + std::to_string(buildingCount);
    // Ids are appended as strings rather than through the fixed buffer, so a long one is not cut
    // off.
    for (const auto& [id, price] : zonePrices) line += " zone." + id + "=" + std::to_string(price);
    line += " log_info=" + std::to_string(infoLines) + " log_warning=" + std::to_string(warningLines) +
            " log_error=" + std::to_string(errorLines);
    line += " allies=" + std::to_string(allies) + " enemies=" + std::to_string(enemies) +
            " wins=" + std::to_string(wins.size());
    if (!wins.empty()) {
        line += " win_times=";
        for (std::size_t i = 0; i < wins.size(); ++i) {
            // Two wins read "0:143.2,1:98.0"; the comma goes before each entry but the first.
            std::snprintf(buf, sizeof buf, "%s%d:%.1f", i ? "," : "", wins[i].first, wins[i].second);
            line += buf;
        }
    }
    line += " deaths=" + std::to_string(deaths);
    if (!activity.empty()) line += " activity=" + activity;
    if (watching) line += " reloads=" + std::to_string(reloads) + " reload_faults=" + std::to_string(reloadFaults);
    // Padded with zeros to 16 digits, so hashes from two runs line up and compare as text.
    std::snprintf(buf, sizeof buf, " hash=%016llx", static_cast<unsigned long long>(hash));
    line += buf;
    return line;
}

}  // namespace outpost::session
