#pragma once
// The game's sounds, synthesised in code when the mix starts: nothing is read from disk.
#include "core/game_sound.h"
#include "platform/audio/sound_clip.h"

namespace outpost::models {

// The clip of one sound at `sampleRate`, with its loudness, priority and voice limit.
engine::SoundClip MakeSound(GameSound sound, int sampleRate);

}  // namespace outpost::models
