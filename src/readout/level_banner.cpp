/*
 * Shows one timed message at a time on a banner and throws confetti when the flag is captured.
 * Three game events and a per-frame look at the flag's image all go through Show, which restarts
 * the timer, so a newer message replaces the one on screen. The fade is worked out from that timer
 * alone. The confetti stores no motion per piece: each position is computed from the piece's index
 * and the time since the burst.
 */
#include "readout/level_banner.h"

#include <algorithm>
#include <cmath>

#include "core/global_event_manager.h"
#include "core/global_var.h"
#include "capture/fucking_flag.h"
#include "platform/game_object.h"
#include "platform/maths/portable_math.h"
#include "platform/storage.h"
#include "platform/world.h"

namespace outpost {

std::string FormatLevel(const std::string& format, std::int32_t n) {
    std::string s = format;
    const std::string number = std::to_string(n);
    // The search resumes after the inserted digits, so each marker is replaced once: "{n}/{n}"
    // with 12 gives "12/12".
    for (std::size_t at = s.find("{n}"); at != std::string::npos; at = s.find("{n}", at + number.size()))
        s.replace(at, 3, number);
    return s;
}

void LevelBanner::Start() {
    // The original colours are kept because Update overwrites the live ones with a scaled alpha;
    // scaling the live alpha instead would shrink it further each frame.
    if (text) textColor_ = text->color;
    if (backing) backingColor_ = backing->color;
    GlobalEventManager::OnLevelRestart.AddListener(this, &LevelBanner::OnLevelRestart);
    GlobalEventManager::OnPlayerDead.AddListener(this, &LevelBanner::OnPlayerDead);
    GlobalEventManager::OnLevelComplete.AddListener(this, &LevelBanner::OnLevelComplete);
    if (panel) panel->SetActive(false);
}

const std::string& LevelBanner::shownText() const {
    static const std::string kNone;
    return panel && panel->activeSelf() ? message_ : kNone;
}

void LevelBanner::Show(const std::string& message, float seconds) {
    message_ = message;
    age_ = 0.0f;
    life_ = seconds;
    if (text) text->text = message;
    if (panel) panel->SetActive(true);
}

void LevelBanner::OnLevelRestart() {
    // The level is copied here, so the completion message names the level that was started
    // whatever GlobalVar::level holds by then.
    playing_ = GlobalVar::level;
    captured_ = false;
    // Levels count from 0 inside the game and from 1 on the banner: level 0 reads as 1.
    std::string title = FormatLevel(titleFormat, playing_ + 1);
    if (playing_ >= 0 && static_cast<std::size_t>(playing_) < levelNames.size() && !levelNames[playing_].empty())
        title += "\n" + levelNames[static_cast<std::size_t>(playing_)];
    Show(title, titleTime);
}

void LevelBanner::OnPlayerDead() { Show(fallenText, fallenTime); }

void LevelBanner::OnLevelComplete() { Show(captureCallText, captureCallTime); }

void LevelBanner::Update() {
    // The capture fills its image to 1 when the allied flag is up and the win effect plays.
    if (!captured_ && flag && flag->frontImage && flag->frontImage->fillAmount() >= 1.0f &&
        flag->frontImage->gameObject().activeInHierarchy()) {
        // The condition above holds on every frame while the image stays full. This flag lets it
        // fire once until the next restart; without it the banner and the confetti would start
        // over each frame.
        captured_ = true;
        Show(FormatLevel(completeFormat, playing_ + 1), completeTime);
        if (confetti) confetti->Burst();
    }
    if (!panel || !panel->activeSelf()) return;
    // Real time, so the banner reads the same when time is frozen by the developer keys.
    age_ += engine::Time::unscaledDeltaTime();
    if (age_ >= life_) {
        panel->SetActive(false);
        return;
    }
    // One ramp rises over the first fadeTime seconds, the other falls over the last, and the lower
    // one wins. With a fade of 0.5 and a life of 3, ages 0.25 and 2.75 both give 0.5, and age 1.5
    // gives 1. A fade of 0 skips the division and shows full strength.
    const float in = fadeTime > 0.0f ? std::clamp(age_ / fadeTime, 0.0f, 1.0f) : 1.0f;
    const float out = fadeTime > 0.0f ? std::clamp((life_ - age_) / fadeTime, 0.0f, 1.0f) : 1.0f;
    const float a = std::min(in, out);
    if (text) text->color = {textColor_.r, textColor_.g, textColor_.b, textColor_.a * a};
    if (backing) backing->color = {backingColor_.r, backingColor_.g, backingColor_.b, backingColor_.a * a};
}

namespace {

// A fixed scatter per piece: 0..1 from its index and a salt.
float Scatter(std::size_t i, unsigned salt) {
    // Unsigned arithmetic wraps by definition, and the same index and salt give the same result
    // each time. That is what lets Place run afresh every frame while a piece keeps to its path.
    unsigned x = static_cast<unsigned>(i) * 0x9e3779b9u + salt * 0x85ebca6bu;
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return static_cast<float>(x & 0xffffu) / 65535.0f;
}

}  // namespace

void Confetti::Burst() {
    playing_ = true;
    time_ = 0.0f;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i]) pieces[i]->gameObject().SetActive(true);
        // Placed at once, so a piece does not appear where the last burst left it.
        Place(i, 0.0f);
    }
}

void Confetti::Place(std::size_t i, float t) {
    engine::RectTransform* rt = pieces[i].get();
    if (!rt) return;
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    // Thrown up and out from the top middle, then falling slowly with a flutter.
    const float angle = 3.14159265f * (0.08f + 0.84f * Scatter(i, 1));
    // Between 0.55 and 1.15 screen heights per second, so the throw scales with the resolution.
    // The angle runs from 0.08 to 0.92 of a half turn, where the sine is positive: every piece
    // starts upward.
    const float speed = (0.55f + 0.6f * Scatter(i, 2)) * h;
    const float vx = engine::maths::Cos(angle) * speed * 0.9f, vy = engine::maths::Sin(angle) * speed * 0.5f;
    const float drag = 2.2f;
    // Starts at 0 and levels off at 1 / 2.2, about 0.45, so the throw dies out while the fall
    // below keeps growing with time.
    const float k = (1.0f - engine::maths::Exp(-drag * t)) / drag;  // distance covered by a dragged start speed
    const float fall = 0.18f * h * t;
    const float flutter = engine::maths::Sin(t * (5.0f + 4.0f * Scatter(i, 3)) + 6.28f * Scatter(i, 4)) * 18.0f;
    const float x = 0.5f * w + vx * k + flutter;
    const float y = 0.72f * h + vy * k - fall;
    rt->SetScreenPosition({x, y});
    // Turning paper: its width swings as it spins.
    const float size = 12.0f + 10.0f * Scatter(i, 5);
    // The absolute cosine runs from 0 to 1, and the width from a quarter of the size to all of it,
    // so a piece never thins to nothing.
    const float spin = std::abs(engine::maths::Cos(t * (4.0f + 5.0f * Scatter(i, 6)) + 3.0f * Scatter(i, 7)));
    rt->sizeDelta = {size * (0.25f + 0.75f * spin), size * 0.6f};
}

void Confetti::Update() {
    if (!playing_) return;
    time_ += engine::Time::unscaledDeltaTime();
    if (time_ >= lifetime) {
        playing_ = false;
        for (auto& p : pieces)
            if (p) p->gameObject().SetActive(false);
        return;
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) Place(i, time_);
}

}  // namespace outpost
