#pragma once
// The three ways a run hears the game: the sound device, a WAV file of the run, or nothing (when
// neither is started). Each starts the engine's mix with every sound of the bank installed.
#include <memory>
#include <string>

#include "platform/audio/audio_output.h"
#include "platform/audio/audio_settings.h"

namespace outpost::session {

// Starts the mix into `output` with every sound of the bank and every piece of music installed.
void StartGameSound(std::unique_ptr<engine::AudioOutput> output, const engine::AudioSettings& settings = {});
// Starts the mix into `output` at once with nothing installed; the bank's sounds and music are
// made over the frames that follow, a piece at the start of each (the calm loop first, then the
// sounds, then the other music), so no frame waits long. A sound asked for before it is made is
// not heard. Starting another mix ends the making of this one's bank.
void StartGameSoundOverFrames(std::unique_ptr<engine::AudioOutput> output, const engine::AudioSettings& settings = {});
// The sound device, its bank made over frames; a machine without one plays silently, after one
// log line saying so.
void StartDeviceSound(const engine::AudioSettings& settings = {});
// The run's mix into a 16-bit stereo WAV file, frame by frame. False with the reason when the
// file cannot be created.
bool StartFileSound(const std::string& path, std::string* error, const engine::AudioSettings& settings = {});

}  // namespace outpost::session
