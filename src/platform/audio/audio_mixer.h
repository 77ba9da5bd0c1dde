#pragma once
// The game's own mixer: clips started as voices, each with its gain and its place between the
// speakers, summed into one stereo 16-bit stream behind a limiter, so that the same mix goes to
// a sound device or into a file. It never allocates once its clips are installed.
//
// Many starts in one frame do not stack into noise: requests of one clip made in one frame are
// heard as one start (a little louder, placed between them); a clip has at most its
// maxInstances voices (a new start takes over its oldest); and when every voice is taken, a new
// start takes the voice of the lowest priority at or below its own, or is not heard. The battle's
// bed sounds are turned down for a moment under each cue (AudioSettings' ducking).
#include <array>
#include <cstdint>
#include <vector>

#include "platform/audio/audio_settings.h"
#include "platform/audio/music_player.h"
#include "platform/audio/sound_clip.h"
#include "platform/random.h"

namespace engine {

class AudioMixer {
  public:
    struct Stats {
        std::uint64_t requested = 0;  // requests made
        std::uint64_t merged = 0;     // requests heard as part of another start of the same frame
        std::uint64_t started = 0;    // voices started
        std::uint64_t stolen = 0;     // voices cut short (faded out) for a newer start
        std::uint64_t dropped = 0;    // starts not heard: no voice free at their priority, or no clip
        std::uint64_t framesMixed = 0;
        int peak = 0;  // [0, 32767] largest sample magnitude written
    };

    explicit AudioMixer(const AudioSettings& settings = {});

    const AudioSettings& settings() const { return settings_; }
    // Installs a clip under `id` (at start: this allocates). False for an id past kMaxSoundIds.
    bool SetClip(SoundId id, SoundClip clip);
    const SoundClip* clip(SoundId id) const;

    // Asks for `id` to start at the next Commit, at `gain` [0, 1] and `pan` [-1 left, 1 right].
    void Request(SoundId id, float gain, float pan);
    // Starts the voices asked for since the last commit, the highest priority first.
    void Commit();
    // Mixes `frames` stereo frames into `out` (interleaved left, right).
    void Render(std::int16_t* out, int frames);

    // Muting ramps the whole mix down (voices go on playing unheard), unmuting ramps it back; a
    // mixer that has not mixed yet starts in the state asked, with no ramp.
    void SetMuted(bool muted);
    bool muted() const { return muted_; }

    // The player's two volumes [0, 1]: the effects (every clip) and the music, each ramped so a
    // change never clicks. Mute silences both.
    void SetEffectsVolume(float volume);
    void SetMusicVolume(float volume);
    float effectsVolume() const { return effectsTarget_; }
    float musicVolume() const { return musicTarget_; }
    // The music, mixed under the effects on its own bus.
    MusicPlayer& music() { return music_; }

    int activeVoices() const;                     // playing and not fading out
    float duckGain() const { return duckGain_; }  // the bed's gain now [0, 1]
    int voicesOf(SoundId id) const;
    const Stats& stats() const { return stats_; }

  private:
    struct Voice {
        const SoundClip* clip = nullptr;
        SoundId id = 0;
        // [samples, 32.32 fixed point] into the clip, and the step per mixed sample: whole
        // numbers keep the per-sample work to a shift and a multiply.
        std::uint64_t position = 0;
        std::uint64_t step = std::uint64_t{1} << 32;
        float gainLeft = 0.0f, gainRight = 0.0f;
        int priority = 0;
        std::uint64_t serial = 0;  // start order: lower is older
        int fadeLeft = -1;         // [samples] of fade-out left; -1 while not fading
    };
    struct Pending {
        int count = 0;
        float loudest = 0.0f;
        float gainSum = 0.0f;
        float panSum = 0.0f;  // weighted by gain
    };

    void Start(SoundId id, float gain, float pan);
    void Fade(Voice& voice);
    Voice* FreeSlot();
    void MixVoice(Voice& voice, float* left, float* right, int frames);

    AudioSettings settings_;
    std::vector<SoundClip> clips_;
    std::vector<Voice> voices_;  // maxVoices + room for voices fading out
    std::array<Pending, kMaxSoundIds> pending_{};
    std::array<SoundId, kMaxSoundIds> pendingOrder_{};
    int pendingCount_ = 0;
    std::vector<float> mixLeft_, mixRight_;
    std::vector<float> bedLeft_, bedRight_;  // the bed's voices, ducked as they join the mix
    float duckGain_ = 1.0f;                  // the bed's gain now
    int duckHoldLeft_ = 0;                   // [samples] the bed stays down for
    int duckHoldSamples_ = 0;
    float duckDown_ = 1.0f, duckUp_ = 1.0f;  // per-sample steps of the duck's gain
    std::vector<float> musicLeft_, musicRight_;
    MusicPlayer music_;
    float effectsTarget_ = 1.0f, effectsGain_ = 1.0f;
    float musicTarget_ = 1.0f, musicGain_ = 1.0f;
    std::uint64_t nextSerial_ = 1;
    int fadeSamples_ = 1;
    float limiterGain_ = 1.0f;
    float limiterRelease_ = 0.0f;  // per-sample share of the way back to full gain
    float muteGain_ = 1.0f;
    float muteStep_ = 1.0f;
    bool muted_ = false;
    Pcg32 pitchRandom_{0x50a7d5eedULL};  // the mixer's own: the game's generators are never drawn
    Stats stats_;
};

}  // namespace engine
