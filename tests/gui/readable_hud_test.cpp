// The shipped game on a phone held upright (720 x 1280), as a player reads it: the figures, the
// tokens on the field and the HUD's text are big enough to make out, measured on rendered frames.
// Each thing is measured alone: every other model and label is hidden for one render, so the
// pixels that differ from an empty sky are that thing's own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/content_registry.h"
#include "session/game_session.h"
#include "scene/scene_builder.h"
#include "core/object_pooler.h"
#include "gui_test_support.h"
#include "platform/game_object.h"
#include "platform/render_model/mesh_renderer.h"
#include "platform/storage.h"
#include "platform/ui/ui.h"
#include "platform/world.h"
#include "player/player_controller.h"
#include "units/allied_soldier.h"
#include "units/enemy_soldier.h"
#include "units/units_manager.h"
#include "scene/game_registry.h"

namespace {

namespace fs = std::filesystem;
using engine::Vector4;

// The one picture size used for the screen, the renders and the pixel loops; these must agree,
// since pixels are compared by position.
constexpr int kW = 720, kH = 1280;

// A pixel box with both ends included, hence the + 1: columns 100 to 139 are 40 wide. It starts
// inside out, so the first pixel found sets all four sides and a box that met no pixel reports a
// size of 0, which fails a minimum-size check.
struct Extent {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    bool empty() const { return x1 < x0; }
    int width() const { return empty() ? 0 : x1 - x0 + 1; }
    int height() const { return empty() ? 0 : y1 - y0 + 1; }
};

// Walks up the parents from the part itself, so a renderer sitting directly on the root counts as
// under it.
bool IsUnder(const engine::Transform& t, const engine::Transform& root) {
    for (const engine::Transform* p = &t; p; p = p->parent())
        if (p == &root) return true;
    return false;
}

// Renders only the models under `root` (no interface) and returns the box of pixels they cover.
Extent ModelExtent(const engine::Transform& root, const std::string& name) {
    // Only renderers that are on now are switched off and remembered. Restoring from this list
    // cannot turn on a part the game itself had hidden.
    std::vector<engine::MeshRenderer*> hidden;
    for (engine::MeshRenderer* r : engine::RenderRegistry::renderers())
        if (r && r->enabled && !IsUnder(r->transform(), root)) {
            r->enabled = false;
            hidden.push_back(r);
        }
    std::vector<engine::Canvas*> canvases;
    // Canvases go dark too, wherever they hang, even under the root: a label over a figure would
    // otherwise add to its height.
    for (engine::Canvas* c : engine::UiRegistry::canvases())
        if (c && c->gameObject().activeSelf()) {
            c->gameObject().SetActive(false);
            canvases.push_back(c);
        }
    std::vector<engine::MeshRenderer*> own;
    // Everything still enabled at this point belongs to the root, so this list must be gathered
    // after the hiding above.
    for (engine::MeshRenderer* r : engine::RenderRegistry::renderers())
        if (r && r->enabled) own.push_back(r);
    const gui_test::Picture with = gui_test::Render(kW, kH, name);
    // The second picture is taken without stepping the game, so camera and background stay the
    // same and the figure is the only difference. Both renders must be done before anything is
    // switched back on.
    for (engine::MeshRenderer* r : own) r->enabled = false;
    const gui_test::Picture sky = gui_test::Render(kW, kH, name + "_sky");
    for (engine::MeshRenderer* r : own) r->enabled = true;
    for (engine::MeshRenderer* r : hidden) r->enabled = true;
    for (engine::Canvas* c : canvases) c->gameObject().SetActive(true);

    Extent e;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const Vector4 a = with.At(x, y), b = sky.At(x, y);
            // The summed difference of the three channels must reach 0.06, about 15 steps of 255,
            // so faint noise does not widen the box.
            if (std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z) < 0.06f) continue;
            e.x0 = std::min(e.x0, x);
            e.x1 = std::max(e.x1, x);
            e.y0 = std::min(e.y0, y);
            e.y1 = std::max(e.y1, y);
        }
    return e;
}

// The box of the light (letter-coloured) pixels inside a label's laid-out rectangle: the height
// of its glyphs as drawn.
Extent TextExtent(const gui_test::Picture& p, const engine::Text& text) {
    const auto* rt = text.gameObject().GetComponent<engine::RectTransform>();
    Extent e;
    // Without a laid-out rectangle the box stays empty and its height is 0.
    if (!rt) return e;
    const Vector4 r = rt->screenRect();
    // The rectangle is x, y, width and height; clamping it to the picture keeps the lookups within
    // its pixels.
    for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(kH, static_cast<int>(r.y + r.w)); ++y)
        for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(kW, static_cast<int>(r.x + r.z)); ++x) {
            const Vector4 c = p.At(x, y);
            const Vector4 want(text.color.r, text.color.g, text.color.b, 1.0f);
            // Pixels count only when close to the label's own colour. Smoothed edges blended with
            // the background can fall outside this limit, so the measured height may come out
            // slightly below the drawn one.
            if (std::abs(c.x - want.x) + std::abs(c.y - want.y) + std::abs(c.z - want.z) > 0.12f) continue;
            e.x0 = std::min(e.x0, x);
            e.x1 = std::max(e.x1, x);
            e.y0 = std::min(e.y0, y);
            e.y1 = std::max(e.y1, y);
        }
    return e;
}

class ReadableOnAPhone : public ::testing::Test {
  protected:
    // The process id gives each test process its own data directory, so runs side by side do not
    // share files.
    fs::path dataDir = fs::temp_directory_path() / ("outpost-gui-readable-" + std::to_string(::getpid()));

    void SetUp() override {
        GUI_REQUIRE_GPU();
        fs::create_directories(dataDir);
        engine::Screen::SetSize(kW, kH);
        outpost::session::SessionOptions o;
        o.seed = 1;
        o.dataDir = dataDir.string();
        std::vector<outpost::content::ContentError> errors;
        session = outpost::session::GameSession::Create(o, outpost::scene::GameRows(), errors);
        ASSERT_TRUE(session) << (errors.empty() ? std::string("no session") : errors[0].ToString());
        session->SetAutoPlay();
    }
    void TearDown() override {
        session.reset();
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    }

    std::unique_ptr<outpost::session::GameSession> session;
};

TEST_F(ReadableOnAPhone, FiguresTokensAndHudTextAreBigEnough) {
    session->StepSeconds(30.0);  // the intro is over, riflemen stand at their posts
    outpost::PlayerController* player = session->scene().player.get();
    ASSERT_NE(player, nullptr);

    const Extent me = ModelExtent(player->transform(), "readable_player");
    std::printf("player figure: %d x %d px\n", me.width(), me.height());
    EXPECT_GE(me.height(), 40);

    // The allied soldier nearest the player.
    outpost::AlliedSoldier* nearest = nullptr;
    float best = 1e9f;
    for (const auto& ref : outpost::UnitsManager::instance->alliedSoldiers)
        if (ref && ref->gameObject().activeInHierarchy() && !ref->IsDead()) {
            const float d = glm::length(ref->transform().position() - player->transform().position());
            if (d < best) best = d, nearest = ref.get();
        }
    ASSERT_NE(nearest, nullptr);
    const Extent soldier = ModelExtent(nearest->transform(), "readable_soldier");
    std::printf("allied soldier figure: %d x %d px\n", soldier.width(), soldier.height());
    EXPECT_GE(soldier.height(), 36);

    // The enemy farthest up the screen that is still on it.
    const engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    outpost::Soldier* far = nullptr;
    float top = -1.0f;
    for (const auto& ref : outpost::UnitsManager::instance->liveEnemySoldiers) {
        if (!ref || !ref->gameObject().activeInHierarchy()) continue;
        const engine::Vector3 at =
            cam->WorldToScreenPoint(ref->transform().position() + engine::Vector3(0, 1.8f, 0), kW, kH);
        if (at.z > 0 && at.y < kH - 40 && at.x > 20 && at.x < kW - 20 && at.y > top) top = at.y, far = ref.get();
    }
    ASSERT_NE(far, nullptr) << "an enemy is in sight";
    const Extent enemy = ModelExtent(far->transform(), "readable_enemy");
    std::printf("farthest enemy in sight: %d x %d px\n", enemy.width(), enemy.height());
    EXPECT_GE(enemy.height(), 36);

    // A token lying on the field a few steps ahead of the player.
    outpost::ObjectPooler::Instance->SpawnToken(player->transform().position() + engine::Vector3(1.5f, 0.0f, 2.5f));
    session->StepSeconds(1.0 / 60.0);
    const engine::GameObject* token = nullptr;
    for (const auto& [tag, queue] : outpost::ObjectPooler::Instance->poolDictionary)
        if (tag == outpost::ObjectPooler::Instance->Token)
            for (std::size_t i = 0; i < queue.size(); ++i)
                if (queue.At(i) && queue.At(i)->activeInHierarchy() && !token) token = queue.At(i);
    ASSERT_NE(token, nullptr);
    const Extent coin = ModelExtent(token->transform(), "readable_token");
    std::printf("field token: %d x %d px\n", coin.width(), coin.height());
    EXPECT_GE(coin.width(), 16);

    // Past the line, in the battle, the player crawls: still as big on the screen.
    const engine::Vector3 back = player->transform().position();
    player->transform().setPosition({back.x, 0.0f, 31.0f});
    session->StepSeconds(1.5);
    const Extent crawling = ModelExtent(player->transform(), "readable_player_crawling");
    std::printf("player crawling: %d x %d px\n", crawling.width(), crawling.height());
    EXPECT_GE(crawling.height(), 40);
    player->transform().setPosition(back);
    session->StepSeconds(1.5);

    // The HUD's text, as drawn over the scene: glyphs at least 24 px high.
    const gui_test::Picture frame = gui_test::Render(kW, kH, "readable_hud");
    std::vector<std::pair<std::string, const engine::Text*>> labels;
    for (const engine::Text* t : engine::UiRegistry::texts()) {
        if (!t || !t->gameObject().activeInHierarchy() || t->text.empty()) continue;
        labels.emplace_back(t->gameObject().name(), t);
    }
    int measured = 0;
    for (const auto& [name, t] : labels) {
        const engine::RectTransform* rt = t->gameObject().GetComponent<engine::RectTransform>();
        const Vector4 r = rt->screenRect();
        if (r.x < 0 || r.y < 0 || r.x + r.z > kW || r.y + r.w > kH) continue;  // off screen
        const Extent e = TextExtent(frame, *t);
        std::printf("label %s \"%s\": glyphs %d px high\n", name.c_str(), t->text.c_str(), e.height());
        EXPECT_GE(e.height(), 24) << name << " \"" << t->text << "\"";
        ++measured;
    }
    EXPECT_GE(measured, 5) << "the level label, the counters and the world labels in sight";
}

}  // namespace
