/*
 * Turns changes in the player's token count into coins moving across the screen. Each frame
 * compares the count with the last one, launches a flight per token of difference, then advances
 * the flights, each of which drives the coin at its own index. Flights sit in a fixed ring, where
 * a negative age marks a slot at rest.
 */
#include "readout/coin_flights.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/camera.h"
#include "platform/game_object.h"
#include "platform/storage.h"
#include "platform/time.h"
#include "player/player_controller.h"
#include "player/player_stacking.h"

namespace outpost {

void CoinFlights::Start() {
    for (auto& c : coins)
        if (c) c->gameObject().SetActive(false);
}

int CoinFlights::flying() const {
    int n = 0;
    for (const Flight& f : flights_) n += f.age >= 0.0f ? 1 : 0;
    return n;
}

void CoinFlights::Launch(bool intoCounter) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera || !player) return;
    // The field end of the flight is fixed here and does not follow the player; the counter's end
    // is read afresh each frame.
    const engine::Vector3 p = camera->WorldToScreenPoint(player->transform().position() + engine::Vector3(0, 1.0f, 0));
    Flight& f = flights_[next_];
    next_ = (next_ + 1) % kCoins;
    f.age = 0.0f;
    f.intoCounter = intoCounter;
    f.from = {p.x, p.y};
}

void CoinFlights::Update() {
    // A missing player or stack counts as 0. The first frame only records the count, since
    // lastCount_ starts at -1. After that, 5 to 7 launches two coins, while 10 to 0 exceeds the
    // limit of 3 and launches none.
    const std::int32_t count = player && player->playerStacking ? player->playerStacking->tokenCount : 0;
    // A level's restart empties the stack at once: that is no payment.
    if (lastCount_ >= 0 && count != lastCount_ && std::abs(count - lastCount_) <= 3)
        for (std::int32_t i = 0; i < std::abs(count - lastCount_); ++i) Launch(count > lastCount_);
    lastCount_ = count;

    const engine::Vector4 r = counterCoin ? counterCoin->screenRect() : engine::Vector4(0.0f);
    const engine::Vector2 counter(r.x + 0.5f * r.z, r.y + 0.5f * r.w);
    const float dt = engine::Time::unscaledDeltaTime();
    for (std::size_t i = 0; i < kCoins; ++i) {
        Flight& f = flights_[i];
        engine::RectTransform* coin = coins[i].get();
        if (!coin) continue;
        if (f.age < 0.0f) {
            if (coin->gameObject().activeSelf()) coin->gameObject().SetActive(false);
            continue;
        }
        f.age += dt;
        const float t = std::clamp(f.age / flightTime, 0.0f, 1.0f);
        if (t >= 1.0f) {
            f.age = -1.0f;
            coin->gameObject().SetActive(false);
            continue;
        }
        // Eased, and bowed upward on the way, as a coin tossed.
        const float e = t * t * (3.0f - 2.0f * t);
        const engine::Vector2 a = f.intoCounter ? f.from : counter, b = f.intoCounter ? counter : f.from;
        const float lift = 0.12f * static_cast<float>(std::min(engine::Screen::width(), engine::Screen::height()));
        // The factor 4t(1 - t) is 0 at both ends and 1 at t = 0.5, so the coin is lifted by the
        // full 12% of the shorter screen side halfway and still lands exactly on b.
        const engine::Vector2 at = a + (b - a) * e + engine::Vector2(0.0f, lift * 4.0f * t * (1.0f - t));
        if (!coin->gameObject().activeSelf()) coin->gameObject().SetActive(true);
        coin->SetScreenPosition(at);
    }
}

}  // namespace outpost
