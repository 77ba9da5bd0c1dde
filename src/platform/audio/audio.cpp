/*
 * Connects the game's sound calls to one process-wide mixer and the output it feeds. Play and
 * PlayFlat go through Ask, which settles gain and pan and leaves a request with the mixer;
 * EndFrame then turns the requests into voices and lets the output draw samples. Mute and the two
 * volumes are kept in the preferences too, so they can be set and read with no mix running. Clips
 * and music pieces belong to the running mixer and must be installed again after each Start.
 */
#include "platform/audio/audio.h"

#include <algorithm>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/sound_placement.h"
#include "platform/camera/camera.h"
#include "platform/storage.h"

namespace engine {

namespace {

struct Service {
    std::unique_ptr<AudioMixer> mixer;
    std::unique_ptr<AudioOutput> output;
    Audio::Observer observer;
};

Service& TheService() {
    static Service s;
    return s;
}

bool MutedInPreferences() { return PlayerPrefs::GetInt(Audio::MutedPreference, 0) != 0; }

// Clamped on reading as well as on writing, since the stored number may be out of range: 250 reads
// as 100.
int PercentInPreferences(const char* key, int fallback) {
    return std::clamp(PlayerPrefs::GetInt(key, fallback), 0, 100);
}

// The observer is called before any early return, so it also sees requests made without a mix or
// for an id without samples. Only placed, positional sounds are held to minimumGain: at 0.05, one
// with gain 0.04 is never requested.
void Ask(SoundId sound, Vector3 position, bool placed) {
    Service& s = TheService();
    if (s.observer) s.observer(sound, position, placed);
    if (!s.mixer) return;
    const SoundClip* clip = s.mixer->clip(sound);
    if (!clip) return;
    if (!placed || !clip->settings.positional) {
        s.mixer->Request(sound, 1.0f, 0.0f);
        return;
    }
    const SoundPlacement p = PlaceSound(s.mixer->settings(), Camera::main(), position,
                                        static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    // Too far to matter: it would only take a voice from one that can be heard.
    if (p.gain < s.mixer->settings().minimumGain) return;
    s.mixer->Request(sound, p.gain, p.pan);
}

}  // namespace

void Audio::Start(const AudioSettings& settings, std::unique_ptr<AudioOutput> output) {
    Stop();
    Service& s = TheService();
    s.mixer = std::make_unique<AudioMixer>(settings);
    s.output = std::move(output);
    // This mixer has rendered nothing yet, so the stored mute and volumes apply at once instead of
    // ramping; 80 percent becomes a gain of 0.8.
    s.mixer->SetMuted(MutedInPreferences());
    s.mixer->SetEffectsVolume(static_cast<float>(effectsVolume()) / 100.0f);
    s.mixer->SetMusicVolume(static_cast<float>(musicVolume()) / 100.0f);
}

// Closes and releases the output while the mixer still exists. With no output the result is true.
bool Audio::Stop(std::string* error) {
    Service& s = TheService();
    bool ok = true;
    if (s.output) ok = s.output->Close(error);
    s.output.reset();
    s.mixer.reset();
    return ok;
}

bool Audio::running() { return TheService().mixer != nullptr; }

AudioMixer* Audio::mixer() { return TheService().mixer.get(); }

bool Audio::SetClip(SoundId id, SoundClip clip) {
    AudioMixer* m = mixer();
    return m && m->SetClip(id, std::move(clip));
}

void Audio::Play(SoundId sound, Vector3 position) { Ask(sound, position, true); }

void Audio::PlayFlat(SoundId sound) { Ask(sound, Vector3(0.0f), false); }

void Audio::SetMuted(bool value) {
    Service& s = TheService();
    if (s.mixer) s.mixer->SetMuted(value);
    PlayerPrefs::SetInt(MutedPreference, value ? 1 : 0);
}

void Audio::ToggleMuted() { SetMuted(!muted()); }

// The mixer's flag answers while a mix runs, the preference otherwise; SetMuted writes both, so
// ToggleMuted works in either state.
bool Audio::muted() {
    const Service& s = TheService();
    return s.mixer ? s.mixer->muted() : MutedInPreferences();
}

void Audio::SetEffectsVolume(int percent) {
    percent = std::clamp(percent, 0, 100);
    if (AudioMixer* m = mixer()) m->SetEffectsVolume(static_cast<float>(percent) / 100.0f);
    PlayerPrefs::SetInt(EffectsVolumePreference, percent);
}

int Audio::effectsVolume() { return PercentInPreferences(EffectsVolumePreference, DefaultEffectsVolume); }

void Audio::SetMusicVolume(int percent) {
    percent = std::clamp(percent, 0, 100);
    if (AudioMixer* m = mixer()) m->SetMusicVolume(static_cast<float>(percent) / 100.0f);
    PlayerPrefs::SetInt(MusicVolumePreference, percent);
}

int Audio::musicVolume() { return PercentInPreferences(MusicVolumePreference, DefaultMusicVolume); }

bool Audio::SetMusicPiece(MusicId id, std::vector<float> samples, bool loop) {
    AudioMixer* m = mixer();
    return m && m->music().SetPiece(id, std::move(samples), loop);
}

void Audio::PlayMusic(MusicId id) {
    if (AudioMixer* m = mixer()) m->music().PlayLoop(id);
}

void Audio::PlayMusicSting(MusicId id) {
    if (AudioMixer* m = mixer()) m->music().PlaySting(id);
}

void Audio::EndFrame(float frameSeconds) {
    Service& s = TheService();
    if (!s.mixer) return;
    // Commit must precede Pump, or this frame's sounds would miss the samples drawn for it. It
    // runs without an output too, so requests do not pile up.
    s.mixer->Commit();
    if (s.output) s.output->Pump(*s.mixer, frameSeconds);
}

void Audio::SetObserver(Observer observer) { TheService().observer = std::move(observer); }

}  // namespace engine
