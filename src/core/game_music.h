#pragma once
// Playing the game's music. GameMusic is named once, in the OUTPOST_GAME_MUSIC list of
// game_types.h: the music bank makes each piece, the music cues pick which one plays.
#include <cstddef>

#include "core/game_types.h"
#include "platform/audio/audio.h"

namespace outpost {

inline constexpr std::size_t kGameMusicCount = EnumValues<GameMusic>::values.size();

static_assert(kGameMusicCount <= engine::kMaxMusicIds);

inline engine::MusicId MusicIdOf(GameMusic music) { return static_cast<engine::MusicId>(music); }
// The loops repeat; a sting plays once.
inline bool IsLoop(GameMusic music) { return music != GameMusic::WinSting; }

}  // namespace outpost
