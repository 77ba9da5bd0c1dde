/*
 * Copies the token, allied and enemy counts into their labels from Update, each through ShowCount,
 * which leaves the text alone while the number is the one last written.
 */
#include "readout/hud_counters.h"

#include <charconv>

#include "hud/win_bar.h"
#include "player/player_stacking.h"

namespace outpost {

void ShowCount(engine::Text& text, std::int32_t value, std::int32_t& shown) {
    if (value == shown) return;
    shown = value;
    // An int32 needs at most 11 characters, as in -2147483648, so to_chars cannot run out of room.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text.text.assign(digits, end);
}

void TokenCounter::Update() {
    if (stacking && countText) ShowCount(*countText, stacking->tokenCount, shown_);
}

void BalanceCounts::Update() {
    if (!winBar) return;
    if (alliedText) ShowCount(*alliedText, winBar->alliedCount, shownAllied_);
    if (enemyText) ShowCount(*enemyText, winBar->enemyCount, shownEnemy_);
}

}  // namespace outpost
