#include "session/game_sound_output.h"

#include <utility>

#include "core/game_music.h"
#include "core/game_sound.h"
#include "models/music_bank.h"
#include "models/sound_bank.h"
#include "platform/audio/audio.h"
#include "platform/log.h"

namespace outpost::session {

void StartGameSound(std::unique_ptr<engine::AudioOutput> output, const engine::AudioSettings& settings) {
    engine::Audio::Start(settings, std::move(output));
    for (std::size_t i = 0; i < kGameSoundCount; ++i) {
        const auto sound = static_cast<GameSound>(i);
        engine::Audio::SetClip(SoundIdOf(sound), models::MakeSound(sound, settings.sampleRate));
    }
    for (std::size_t i = 0; i < kGameMusicCount; ++i) {
        const auto music = static_cast<GameMusic>(i);
        engine::Audio::SetMusicPiece(MusicIdOf(music), models::MakeMusic(music, settings.sampleRate), IsLoop(music));
    }
}

void StartDeviceSound(const engine::AudioSettings& settings) {
    std::string why;
    auto device = engine::OpenDeviceOutput(settings, &why);
    if (!device) {
        // Nothing is mixed for nobody; the mute key still works and is still kept.
        engine::Log::Warning("Sound: " + why + "; the game plays silently");
        return;
    }
    StartGameSound(std::move(device), settings);
}

bool StartFileSound(const std::string& path, std::string* error, const engine::AudioSettings& settings) {
    auto file = engine::WavFileOutput::Create(path, settings.sampleRate, error);
    if (!file) return false;
    StartGameSound(std::move(file), settings);
    return true;
}

}  // namespace outpost::session
