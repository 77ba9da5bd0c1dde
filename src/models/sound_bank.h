#pragma once
// The game's sounds, synthesised in code when the mix starts: nothing is read from disk.
#include "core/game_sound.h"
#include "platform/audio/sound_clip.h"

namespace outpost::models {

// The clip of one sound at `sampleRate`, with its loudness, priority and voice limit.
engine::SoundClip MakeSound(GameSound sound, int sampleRate);

// The battle's bed (shots, blasts, soldiers falling), which the mix turns down under a cue.
bool IsBattleBed(GameSound sound);
// What the player does and the level's turns: heard over the battle, ducking its bed.
bool IsPlayersCue(GameSound sound);

}  // namespace outpost::models
