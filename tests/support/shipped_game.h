#pragma once
// The shipped game in-process for one test: the real content, a fixed seed and a data folder of
// its own, with the few moves the tests of play make (win the battle, find an interface element).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/content_registry.h"
#include "platform/game_object.h"
#include "platform/transform.h"
#include "platform/ui/ui.h"
#include "session/game_session.h"
#include "support/test_data_dir.h"
#include "units/enemy_soldier.h"
#include "units/units_manager.h"
#include "scene/game_registry.h"

namespace outpost::testing {

struct ShippedGame {
    explicit ShippedGame(std::uint64_t seed, const std::string& name = "outpost-shipped-game") : dir(name) {
        session::SessionOptions o;
        o.seed = seed;
        o.dataDir = dir.path().string();
        std::vector<content::ContentError> errors;
        session = session::GameSession::Create(o, scene::GameRows(), errors);
        EXPECT_TRUE(session) << (errors.empty() ? "" : errors[0].ToString());
    }
    ~ShippedGame() { session.reset(); }

    // Every enemy still standing falls, as the last shot of a won battle.
    static void KillEveryEnemy() {
        UnitsManager* units = UnitsManager::instance.get();
        ASSERT_NE(units, nullptr);
        const auto live = units->liveEnemySoldiers;  // a copy: each death leaves the list
        for (const auto& enemy : live)
            if (enemy) enemy->Damaged(1000000);
    }

    // The first element called `name` under the canvases of the world; null when none.
    static const engine::Transform* FindUi(const std::string& name) {
        for (const engine::Canvas* c : engine::UiRegistry::canvases())
            if (c)
                if (const engine::Transform* t = Find(c->transform(), name)) return t;
        return nullptr;
    }

    TestDataDir dir;
    std::unique_ptr<session::GameSession> session;

  private:
    static const engine::Transform* Find(const engine::Transform& t, const std::string& name) {
        if (t.gameObject().name() == name) return &t;
        for (int i = 0; i < t.childCount(); ++i)
            if (const engine::Transform* f = Find(*t.GetChild(i), name)) return f;
        return nullptr;
    }
};

}  // namespace outpost::testing
