// A token picked up flies on the screen from the player into the tokens counter's coin.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "content/content_registry.h"
#include "platform/game_object.h"
#include "platform/storage.h"
#include "platform/ui/ui.h"
#include "player/player_controller.h"
#include "player/player_stacking.h"
#include "readout/coin_flights.h"
#include "scene/scene_builder.h"
#include "session/game_session.h"
#include "support/shipped_game.h"

namespace {

TEST(CoinFlights, APickedUpTokenFliesIntoTheCounter) {
    outpost::testing::ShippedGame game(1, "outpost-coin-flights");
    auto& session = game.session;
    ASSERT_TRUE(session);
    engine::Screen::SetSize(720, 1280);
    session->StepSeconds(7.0);
    const outpost::CoinFlights* flights = nullptr;
    // The loop keeps the first canvas that carries a CoinFlights component; once flights is set,
    // the condition stops any later lookup.
    for (const engine::Canvas* c : engine::UiRegistry::canvases())
        if (c && !flights) flights = c->gameObject().GetComponent<outpost::CoinFlights>();
    ASSERT_NE(flights, nullptr);
    EXPECT_EQ(flights->flying(), 0);

    auto& player = *session->scene().player;
    player.Teleporting({0.0f, 0.0f, 24.5f});  // onto the starting pile
    float nearest = 1e9f;
    bool flew = false;
    // Ninety frames of 1/60 s cover 1.5 s. Stepping one frame at a time samples the coins along
    // their way, which a single long step would miss.
    for (int frame = 0; frame < 90; ++frame) {
        session->StepSeconds(1.0 / 60.0);
        engine::UiRegistry::Layout(720, 1280);
        for (const auto& coin : flights->coins) {
            if (!coin || !coin->gameObject().activeSelf()) continue;
            flew = true;
            // A rect holds its corner in x and y and its size in z and w, so x + z / 2 is its
            // centre: a coin at x 100, 40 wide, is centred on 120.
            const engine::Vector4 r = coin->screenRect(), c = flights->counterCoin->screenRect();
            nearest = std::min(
                nearest, std::hypot(r.x + 0.5f * r.z - (c.x + 0.5f * c.z), r.y + 0.5f * r.w - (c.y + 0.5f * c.w)));
        }
    }
    EXPECT_GT(player.playerStacking->tokenCount, 0) << "tokens were picked up";
    EXPECT_TRUE(flew);
    // nearest starts at 1e9 and changes only for an active coin, so this fails too when none ever
    // flew.
    EXPECT_LT(nearest, 40.0f) << "a coin reached the counter";
    session->StepSeconds(1.0);
    EXPECT_EQ(flights->flying(), 0) << "and every coin has landed";
}

}  // namespace
