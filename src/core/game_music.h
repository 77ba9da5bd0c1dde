#pragma once
// The game's music, named once: a loop for the base (building up, the intro, after a win), a
// loop for the battle, and the sting when a level is won. The music bank makes each piece; the
// music cues pick which one plays.
#include <cstdint>

#include "platform/audio/audio.h"

namespace outpost {

enum class GameMusic : std::uint8_t {
    Base,    // calm: the intro, the base, the field after the last enemy fell
    Battle,  // driving: while enemies stand and the player is in play
    WinSting,  // once, when the last enemy falls and the level is won
    Count
};

inline engine::MusicId MusicIdOf(GameMusic music) {
    return static_cast<engine::MusicId>(music);
}
inline bool IsLoop(GameMusic music) {
    return music != GameMusic::WinSting;
}

static_assert(static_cast<int>(GameMusic::Count) <= engine::kMaxMusicIds);

}  // namespace outpost
