#pragma once
// The engine's sound service, as the game calls it: ask for a clip to be heard from a place in the
// world this frame; the main camera is the listener. Until a mix is started (a device or a file),
// requests cost a check and are not heard.
//
//   engine::Audio::Play(kExplosion, transform().position());
//
// Sounds never touch the game's state or its random sources, so a run with sound and one without
// play exactly alike.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_settings.h"
#include "platform/audio/music_player.h"
#include "platform/audio/sound_clip.h"
#include "platform/math.h"

namespace engine {

class AudioMixer;
class AudioOutput;

class Audio {
  public:
    // The preference that keeps the mute toggle between runs (1 muted, 0 not).
    static constexpr const char* MutedPreference = "SoundMuted";
    // The player's volumes between runs [percent, 0 to 100].
    static constexpr const char* EffectsVolumePreference = "EffectsVolume";
    static constexpr const char* MusicVolumePreference = "MusicVolume";
    static constexpr int DefaultEffectsVolume = 100;
    static constexpr int DefaultMusicVolume = 80;

    // Starts the mix with these settings into `output` (null: mixed for nobody, as tests do).
    // Reads the mute preference. A running mix is stopped first.
    static void Start(const AudioSettings& settings, std::unique_ptr<AudioOutput> output);
    // Ends the mix and closes its output (a file gets its sizes); false with the reason when the
    // output lost something.
    static bool Stop(std::string* error = nullptr);
    static bool running();
    // The running mix, or null.
    static AudioMixer* mixer();
    // Installs a clip in the running mix (at start); false without one or for a bad id.
    static bool SetClip(SoundId id, SoundClip clip);

    // Asks for `sound` to be heard from `position` [world] this frame: panned by where the point
    // shows on the screen, quieter with its distance from the main camera. A clip made not
    // positional is heard centred at full volume.
    static void Play(SoundId sound, Vector3 position);
    // Asks for `sound` centred at full volume (the game's own cues, the interface).
    static void PlayFlat(SoundId sound);

    // Mutes or unmutes the mix and keeps the choice in the preferences.
    static void SetMuted(bool muted);
    static void ToggleMuted();
    static bool muted();

    // The effects' and the music's volumes [percent, 0 to 100], kept in the preferences; mute
    // (M) silences both and leaves them as they are.
    static void SetEffectsVolume(int percent);
    static int effectsVolume();
    static void SetMusicVolume(int percent);
    static int musicVolume();

    // Music (at start: installs a piece; see MusicPlayer), then which loop plays, and a sting
    // once over it. Without a running mix these do nothing.
    static bool SetMusicPiece(MusicId id, std::vector<float> samples, bool loop);
    static void PlayMusic(MusicId id);
    static void PlayMusicSting(MusicId id);

    // Starts the frame's sounds and feeds the output; the world's step calls it last.
    static void EndFrame(float frameSeconds);

    // Sees every request as it is made, heard or not (tests); empty to stop.
    using Observer = std::function<void(SoundId sound, Vector3 position, bool placed)>;
    static void SetObserver(Observer observer);
};

}  // namespace engine
