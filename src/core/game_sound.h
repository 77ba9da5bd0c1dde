#pragma once
// Playing the game's sounds. GameSound is named once, in the OUTPOST_GAME_SOUND list of
// game_types.h: the behaviours ask for them by those names, the sound bank makes one clip for
// each. A sound is heard from where it happens (the main camera listens).
#include <cstdint>
#include <string_view>

#include "core/game_types.h"
#include "platform/audio/audio.h"
#include "platform/math.h"

namespace outpost {

// GameSound itself is one of the lists of core/game_types.h (OUTPOST_GAME_SOUND), with its names.
inline constexpr std::size_t kGameSoundCount = EnumValues<GameSound>::values.size();

static_assert(kGameSoundCount <= engine::kMaxSoundIds);

inline engine::SoundId SoundIdOf(GameSound sound) { return static_cast<engine::SoundId>(sound); }
inline std::string_view NameOf(GameSound sound) {
    const std::string_view name = EnumName(sound);
    return name.empty() ? std::string_view("?") : name;
}

// Heard from `where` [world].
inline void PlaySound(GameSound sound, engine::Vector3 where) { engine::Audio::Play(SoundIdOf(sound), where); }
// Heard centred at full volume: the game's own cues.
inline void PlaySoundFlat(GameSound sound) { engine::Audio::PlayFlat(SoundIdOf(sound)); }

}  // namespace outpost
