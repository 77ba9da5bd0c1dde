// The HUD a player reads, in the shipped game on a phone held upright, checked on rendered
// frames: the tokens carried and the counts at the balance bar's ends, the banners at the turns of
// a level with the capture's confetti, and the player's silhouette behind a building.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "buildings/buy_zone.h"
#include "content/content_registry.h"
#include "session/game_session.h"
#include "scene/scene_builder.h"
#include "core/global_event_manager.h"
#include "gui_test_support.h"
#include "capture/fucking_flag.h"
#include "readout/level_banner.h"
#include "hud/win_bar.h"
#include "platform/game_object.h"
#include "platform/storage.h"
#include "platform/ui/ui.h"
#include "platform/world.h"
#include "player/player_controller.h"
#include "player/player_stacking.h"
#include "render/ui_builder.h"
#include "scene/game_registry.h"

namespace {

namespace fs = std::filesystem;
using engine::Vector3;
using engine::Vector4;

constexpr int kW = 720, kH = 1280;

class HudOnAPhone : public ::testing::Test {
  protected:
    fs::path dataDir = fs::temp_directory_path() / ("outpost-gui-hud-" + std::to_string(::getpid()));

    void SetUp() override {
        GUI_REQUIRE_GPU();
        fs::create_directories(dataDir);
        engine::Screen::SetSize(kW, kH);
        outpost::session::SessionOptions o;
        o.seed = 3;
        o.dataDir = dataDir.string();
        std::vector<outpost::content::ContentError> errors;
        session = outpost::session::GameSession::Create(o, outpost::scene::GameRows(), errors);
        ASSERT_TRUE(session) << (errors.empty() ? std::string("no session") : errors[0].ToString());
        for (engine::GameObject* obj : session->world().allObjects())
            if (obj && obj->name() == "Readout") readout = obj;
        ASSERT_NE(readout, nullptr);
        banner = readout->GetComponent<outpost::LevelBanner>();
        ASSERT_NE(banner, nullptr);
        player = session->scene().player.get();
    }
    void TearDown() override {
        session.reset();
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    }

    const engine::Text& Label(const char* name) const {
        engine::GameObject* o = readout->FindChild(name);
        EXPECT_NE(o, nullptr) << name;
        return *o->GetComponent<engine::Text>();
    }
    static Vector4 Centre(const engine::GameObject& o) {
        const Vector4 r = o.GetComponent<engine::RectTransform>()->screenRect();
        return {r.x + 0.5f * r.z, r.y + 0.5f * r.w, r.z, r.w};
    }

    std::unique_ptr<outpost::session::GameSession> session;
    engine::GameObject* readout = nullptr;
    outpost::LevelBanner* banner = nullptr;
    outpost::PlayerController* player = nullptr;
};

bool Near(Vector4 c, float r, float g, float b, float tol = 0.12f) {
    return std::abs(c.x - r) < tol && std::abs(c.y - g) < tol && std::abs(c.z - b) < tol;
}

TEST_F(HudOnAPhone, CountersShowTheTokensCarriedAndBothSidesAtTheBarsEnds) {
    session->StepSeconds(8.0);
    player->transform().setPosition({0.0f, 0.0f, 24.5f});  // onto the starting pile
    session->StepSeconds(1.0);
    const int carried = player->playerStacking->tokenCount;
    ASSERT_GT(carried, 0);
    const outpost::WinBar* bar = session->scene().winBar.get();
    const gui_test::Picture p = gui_test::Render(kW, kH, "hud_counters");

    EXPECT_EQ(Label("Count").text, std::to_string(carried));
    EXPECT_EQ(Label("AlliedCount").text, std::to_string(bar->alliedCount));
    EXPECT_EQ(Label("EnemyCount").text, std::to_string(bar->enemyCount));
    // The coin beside the number is drawn in gold.
    const Vector4 coin = Centre(*readout->FindChild("Coin"));
    const Vector4 gold = p.At(static_cast<int>(coin.x) - 12, static_cast<int>(coin.y));
    EXPECT_GT(gold.x, 0.8f);
    EXPECT_GT(gold.y, 0.6f);
    EXPECT_LT(gold.z, 0.4f);
    // The badges: blue at the allied (left) end, red at the enemy end, left and right of the bar.
    const Vector4 allied = Centre(*readout->FindChild("AlliedCount"));
    const Vector4 enemy = Centre(*readout->FindChild("EnemyCount"));
    const Vector4 barRect = session->scene().winBar->backround->screenRect();
    EXPECT_LT(allied.x, barRect.x + 10.0f);
    EXPECT_GT(enemy.x, barRect.x + barRect.z - 10.0f);
    const Vector4 blue = p.At(static_cast<int>(allied.x - 0.3f * allied.z), static_cast<int>(allied.y));
    const Vector4 red = p.At(static_cast<int>(enemy.x + 0.3f * enemy.z), static_cast<int>(enemy.y));
    EXPECT_GT(blue.z, blue.x + 0.4f);
    EXPECT_GT(red.x, red.z + 0.4f);

    // The level label sits on a dark backing: its corner is darker than the field beside it.
    const Vector4 level = session->scene().levelText->gameObject().GetComponent<engine::RectTransform>()->screenRect();
    const Vector4 backing = p.At(static_cast<int>(level.x + 10), static_cast<int>(level.y + 10));
    const Vector4 field = p.At(static_cast<int>(level.x - 30), static_cast<int>(level.y - 30));
    EXPECT_LT(backing.y, field.y - 0.25f);
}

TEST_F(HudOnAPhone, BannersSayTheLevelTheFallAndTheCaptureWithConfetti) {
    session->StepSeconds(0.5);
    EXPECT_EQ(banner->shownText(), "Level 1\nFirst line");
    session->StepSeconds(3.0);
    EXPECT_EQ(banner->shownText(), "");

    // The player falls: a short message, then the level is built again with its title.
    session->StepSeconds(6.0);
    outpost::GlobalEventManager::PlayerDead();
    session->StepSeconds(0.5);
    EXPECT_EQ(banner->shownText(), banner->fallenText);
    session->StepSeconds(3.0);
    EXPECT_EQ(banner->shownText(), "Level 1\nFirst line");

    // The flag captured: "Level 1 complete", and confetti over the field.
    outpost::FuckingFlag* flag = session->scene().flag.get();
    ASSERT_NE(flag, nullptr);
    session->StepSeconds(4.0);
    flag->ShowWinTrigger();
    flag->StartCapture();
    session->StepSeconds(3.5);
    EXPECT_NE(banner->shownText(), "Level 1 complete") << "not before the allied flag is up";
    session->StepSeconds(1.0);
    EXPECT_EQ(banner->shownText(), "Level 1 complete");
    session->StepSeconds(0.6);
    const gui_test::Picture p = gui_test::Render(kW, kH, "hud_capture_banner");
    // The banner's warm letters in the middle of its dark panel.
    const Vector4 panel = Centre(*readout->FindChild("Banner"));
    int letters = 0;
    for (int y = static_cast<int>(panel.y - 30); y < panel.y + 30; ++y)
        for (int x = static_cast<int>(panel.x - 250); x < panel.x + 250; ++x)
            letters += Near(p.At(x, y), 1.0f, 0.92f, 0.6f, 0.1f);
    EXPECT_GT(letters, 800);
    // Confetti: pieces of pure paper colours scattered over the screen.
    int paper = 0;
    for (int y = 0; y < kH; y += 2)
        for (int x = 0; x < kW; x += 2) {
            const Vector4 c = p.At(x, y);
            paper += Near(c, 0.95f, 0.25f, 0.3f, 0.06f) || Near(c, 0.85f, 0.4f, 0.95f, 0.06f) ||
                     Near(c, 0.2f, 0.6f, 1.0f, 0.06f);
        }
    EXPECT_GT(paper, 60);
    // Gone after a few seconds.
    session->StepSeconds(5.0);
    const gui_test::Picture later = gui_test::Render(kW, kH, "hud_capture_later");
    int left = 0;
    for (int y = 0; y < kH; y += 2)
        for (int x = 0; x < kW; x += 2) left += Near(later.At(x, y), 0.85f, 0.4f, 0.95f, 0.06f);
    EXPECT_LT(left, 5);
}

// The barracks' two "n / 5" labels: a soldier before the soldiers made, a coin before the token
// slots, neither on top of the other; and each pad's sign names what it builds.
TEST_F(HudOnAPhone, LabelsSayWhatTheyCountAndPadsWhatTheyBuild) {
    session->StepSeconds(8.0);
    outpost::BuyZone* barracks = session->scene().buyZones[0].get();
    barracks->purchasedObject->SetActive(true);
    barracks->buyZoneObject->SetActive(false);
    player->transform().setPosition(barracks->transform().position() + Vector3(2.0f, 0.0f, 1.5f));
    session->StepSeconds(1.5);
    const gui_test::Picture p = gui_test::Render(kW, kH, "hud_barracks_labels");
    engine::GameObject& model = *barracks->purchasedObject;
    engine::GameObject* soldiers = model.FindChild("SoldierCount");
    engine::GameObject* slots = model.FindChild("Slots");
    ASSERT_NE(soldiers, nullptr);
    ASSERT_NE(slots, nullptr);
    EXPECT_EQ(soldiers->GetComponent<engine::Text>()->text, "0 / 5");
    EXPECT_EQ(slots->GetComponent<engine::Text>()->text, "0 / 5");
    const Vector4 a = soldiers->GetComponent<engine::RectTransform>()->screenRect();
    const Vector4 b = slots->GetComponent<engine::RectTransform>()->screenRect();
    EXPECT_TRUE(a.y >= b.y + b.w || b.y >= a.y + a.w) << "one label above the other, not overlapping";
    const auto iconColour = [&](engine::GameObject& label, const char* icon) {
        engine::GameObject* o = label.FindChild(icon);
        EXPECT_NE(o, nullptr) << icon;
        const Vector4 c = Centre(*o);
        return p.At(static_cast<int>(c.x), static_cast<int>(c.y + 0.1f * c.w));
    };
    const Vector4 soldier = iconColour(*soldiers, "Icon_soldier");
    EXPECT_TRUE(Near(soldier, 0.7f, 0.9f, 1.0f, 0.1f)) << soldier.x << " " << soldier.y << " " << soldier.z;
    const Vector4 coin = iconColour(*slots, "Icon_coin");
    EXPECT_GT(coin.x, 0.8f);
    EXPECT_LT(coin.z, 0.4f);

    // The signs over the pads still to buy.
    const outpost::BuyZone* hospital = session->scene().buyZones[1].get();
    engine::GameObject* sign = hospital->buyZoneObject->FindChild("Title");
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->GetComponent<engine::Text>()->text, "HOSPITAL");
}

TEST_F(HudOnAPhone, ThePlayerShowsThroughABuildingThatStaysSolid) {
    session->StepSeconds(8.0);
    // The hospital bought, the player standing right behind it as the camera sees it.
    outpost::BuyZone* hospital = session->scene().buyZones[1].get();
    hospital->purchasedObject->SetActive(true);
    const Vector3 model = hospital->purchasedObject->transform().position();
    player->transform().setPosition(model + Vector3(-1.0f, 0.0f, 1.0f));
    session->StepSeconds(1.0 / 60.0);
    const gui_test::Picture p = gui_test::Render(kW, kH, "hud_silhouette");
    const engine::Camera* cam = engine::Camera::main();
    const Vector3 chest = cam->WorldToScreenPoint(player->transform().position() + Vector3(0, 1.0f, 0), kW, kH);
    const Vector3 wall = cam->WorldToScreenPoint(model + Vector3(1.2f, 1.0f, -1.65f), kW, kH);
    int silhouette = 0;
    for (int y = static_cast<int>(chest.y) - 12; y <= chest.y + 12; ++y)
        for (int x = static_cast<int>(chest.x) - 8; x <= chest.x + 8; ++x) {
            const Vector4 c = p.At(x, y);
            silhouette += c.z > c.x + 0.35f && c.z > 0.6f;
        }
    EXPECT_GT(silhouette, 40) << "the player's blue silhouette over the building";
    const Vector4 solid = p.At(static_cast<int>(wall.x), static_cast<int>(wall.y));
    EXPECT_GT(solid.x, 0.6f) << "the building's wall stays light and solid";
    EXPECT_LT(std::abs(solid.x - solid.z), 0.15f);
}

// A label hung over a building is drawn faint while the player stands under it, so it never hides
// him; his own health bar and labels elsewhere keep their colours.
TEST_F(HudOnAPhone, ALabelOverThePlayerTurnsFaint) {
    session->StepSeconds(8.0);
    outpost::BuyZone* hospital = session->scene().buyZones[1].get();
    hospital->purchasedObject->SetActive(true);
    hospital->buyZoneObject->SetActive(false);
    engine::GameObject* slots = hospital->purchasedObject->FindChild("Slots");
    ASSERT_NE(slots, nullptr);
    const auto backingAlpha = [&](const engine::Transform* followed) {
        engine::UiRegistry::Layout(kW, kH);
        outpost::render::UiBatch batch;
        outpost::render::BuildUi(kW, kH, nullptr, nullptr, batch, followed);
        const Vector4 r = slots->GetComponent<engine::RectTransform>()->screenRect();
        for (std::size_t v = 0; v + 3 < batch.vertices.size(); v += 4)
            if (std::abs(batch.vertices[v].x - r.x) < 0.5f && std::abs(batch.vertices[v].y - r.y) < 0.5f &&
                std::abs(batch.vertices[v].w - r.z) < 0.5f)
                return batch.vertices[v].a;
        return -1.0f;
    };
    // Under the label, behind the building.
    player->transform().setPosition(hospital->purchasedObject->transform().position() + Vector3(0.0f, 0.0f, 2.2f));
    session->StepSeconds(1.0 / 60.0);
    const float full = backingAlpha(nullptr);
    ASSERT_GT(full, 0.5f);
    EXPECT_LT(backingAlpha(&player->transform()), 0.5f * full);
    // Away from it, the label is drawn as it is.
    player->transform().setPosition({-8.0f, 0.0f, 24.0f});
    session->StepSeconds(1.0 / 60.0);
    EXPECT_FLOAT_EQ(backingAlpha(&player->transform()), full);
}

}  // namespace
