#pragma once
// The game's sounds, synthesised in code when the mix starts (nothing is read from disk), and the
// three ways a run hears them: the sound device, a WAV file of the run, or nothing.
#include <memory>
#include <string>

#include "core/game_sound.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/audio_settings.h"
#include "platform/audio/sound_clip.h"

namespace outpost::content {

// The clip of one sound at `sampleRate`, with its loudness, priority and voice limit.
engine::SoundClip MakeSound(GameSound sound, int sampleRate);

// Starts the mix into `output` with every sound of the bank installed.
void StartGameSound(std::unique_ptr<engine::AudioOutput> output, const engine::AudioSettings& settings = {});
// The sound device; a machine without one plays silently, after one log line saying so.
void StartDeviceSound(const engine::AudioSettings& settings = {});
// The run's mix into a 16-bit stereo WAV file, frame by frame. False with the reason when the
// file cannot be created.
bool StartFileSound(const std::string& path, std::string* error, const engine::AudioSettings& settings = {});

}  // namespace outpost::content
