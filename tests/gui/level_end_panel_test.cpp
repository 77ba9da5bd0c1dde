// The won level's panel as a player meets it: shown once the allied flag is up, with the level's
// figures, and its "Next level" button pressed through the window's pointer builds the next level
// at once, and only once (the capture's own wait no longer builds one on top of it).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "capture/fucking_flag.h"
#include "capture/win_trigger.h"
#include "content/content_registry.h"
#include "core/global_var.h"
#include "core/level_manager.h"
#include "platform/game_object.h"
#include "platform/storage.h"
#include "platform/ui/ui.h"
#include "platform/world.h"
#include "player/player_controller.h"
#include "readout/level_end_panel.h"
#include "render/play_controls.h"
#include "scene/scene_builder.h"
#include "session/game_session.h"
#include "support/shipped_game.h"
#include "units/enemy_soldier.h"
#include "units/units_manager.h"

namespace {

TEST(LevelEndPanel, ShowsTheWonLevelAndItsButtonGoesOnAtOnceAndOnce) {
    outpost::testing::ShippedGame game(5, "outpost-level-end");
    auto& session = game.session;
    ASSERT_TRUE(session);
    auto& scene = session->scene();
    outpost::render::PlayControls controls;
    controls.SetScreenSize(720, 1280);
    engine::Screen::SetSize(720, 1280);
    session->world().SetInputSource(&controls.input());
    session->StepSeconds(7.0);

    // The battle won, the player walks onto the flag's zone; the capture runs its 4 seconds.
    outpost::testing::ShippedGame::KillEveryEnemy();
    session->StepSeconds(0.5);
    scene.player->Teleporting(scene.flag->winTrigger->transform().position());
    session->StepSeconds(4.6);
    const engine::Transform* readout = outpost::testing::ShippedGame::FindUi("Readout");
    const outpost::LevelEndPanel* panel =
        readout ? readout->gameObject().GetComponent<outpost::LevelEndPanel>() : nullptr;
    const engine::Transform* button = outpost::testing::ShippedGame::FindUi(outpost::LevelEndPanel::ButtonName);
    ASSERT_TRUE(panel && button);
    ASSERT_TRUE(panel->shown()) << "the flag is up: the panel shows";
    EXPECT_NE(panel->detailsText().find("Time 0:"), std::string::npos) << panel->detailsText();
    EXPECT_NE(panel->detailsText().find("Soldiers made"), std::string::npos);
    EXPECT_NE(panel->detailsText().find("Wounded carried back"), std::string::npos);

    // A thumb on "Next level", where the screen shows it.
    engine::UiRegistry::Layout(720, 1280);
    const engine::Vector4 r = button->gameObject().GetComponent<engine::RectTransform>()->screenRect();
    const std::int32_t builds = scene.levelManager->builds;
    controls.PointerDown({r.x + 0.5f * r.z, r.y + 0.5f * r.w});
    EXPECT_FALSE(controls.input().joystick().active()) << "the press is the button's";
    session->StepSeconds(1.0 / 60.0);
    controls.PointerUp();
    EXPECT_EQ(scene.levelManager->builds, builds + 1) << "the next level at once";
    EXPECT_EQ(scene.levelManager->playedLevel, 1);
    EXPECT_FALSE(panel->shown());
    session->StepSeconds(7.0);  // past where the capture's own wait would have ended
    EXPECT_EQ(scene.levelManager->builds, builds + 1) << "and only once";
    EXPECT_EQ(scene.levelManager->playedLevel, 1);
    session->world().SetInputSource(nullptr);
}

}  // namespace
