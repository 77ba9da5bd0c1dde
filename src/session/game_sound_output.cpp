#include "session/game_sound_output.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "core/game_music.h"
#include "core/game_sound.h"
#include "models/music_bank.h"
#include "models/sound_bank.h"
#include "platform/audio/audio.h"
#include "platform/log.h"
#include "platform/main_thread.h"

namespace outpost::session {

namespace {

// Counts the mixes started, so that making the bank for one stops once another has replaced it.
std::uint64_t gMixesStarted = 0;

// The order the bank is made in when it is spread over frames: the calm loop first (the intro
// plays it), then the sounds (the battle begins after the intro), then the rest of the music.
constexpr std::size_t kBankSteps = kGameSoundCount + kGameMusicCount;
constexpr std::size_t kNotesPerFrame = 8;  // a few milliseconds of work at most

// The bank in the making for the mix numbered `mix`, one piece a frame at the start of each
// frame (posted to the main thread's queue, which the world drains first thing in a frame).
struct BankInMaking {
    std::uint64_t mix = 0;
    const engine::AudioMixer* mixer = nullptr;  // the mix's own, also told apart when started directly
    int sampleRate = 48000;
    std::size_t step = 0;  // of kBankSteps
    std::optional<models::MusicInProgress> music;

    // The music piece of `step`, or none for a sound.
    static std::optional<GameMusic> MusicAt(std::size_t step) {
        if (step == 0) return GameMusic::Base;
        if (step <= kGameSoundCount) return std::nullopt;
        std::size_t k = step - kGameSoundCount;  // 1.. the pieces after the first, in their order
        for (std::size_t i = 0; i < kGameMusicCount; ++i)
            if (static_cast<GameMusic>(i) != GameMusic::Base && --k == 0) return static_cast<GameMusic>(i);
        return std::nullopt;
    }
    // False once the whole bank is installed.
    bool MakeSome() {
        if (step >= kBankSteps) return false;
        if (const std::optional<GameMusic> piece = MusicAt(step)) {
            if (!music) music.emplace(*piece, sampleRate);
            if (!music->Continue(kNotesPerFrame)) return true;
            engine::Audio::SetMusicPiece(MusicIdOf(*piece), music->Take(), IsLoop(*piece));
            music.reset();
        } else {
            const auto sound = static_cast<GameSound>(step - 1);
            engine::Audio::SetClip(SoundIdOf(sound), models::MakeSound(sound, sampleRate));
        }
        return ++step < kBankSteps;
    }
};

void MakeBankLater(std::shared_ptr<BankInMaking> bank) {
    engine::MainThread::Post([bank = std::move(bank)]() mutable {
        if (bank->mix != gMixesStarted || bank->mixer != engine::Audio::mixer()) return;  // that mix is gone
        if (bank->MakeSome()) MakeBankLater(std::move(bank));
    });
}

}  // namespace

void StartGameSound(std::unique_ptr<engine::AudioOutput> output, const engine::AudioSettings& settings) {
    ++gMixesStarted;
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

void StartGameSoundOverFrames(std::unique_ptr<engine::AudioOutput> output, const engine::AudioSettings& settings) {
    engine::Audio::Start(settings, std::move(output));
    auto bank = std::make_shared<BankInMaking>();
    bank->mix = ++gMixesStarted;
    bank->mixer = engine::Audio::mixer();
    bank->sampleRate = settings.sampleRate;
    MakeBankLater(std::move(bank));
}

void StartDeviceSound(const engine::AudioSettings& settings) {
    std::string why;
    auto device = engine::OpenDeviceOutput(settings, &why);
    if (!device) {
        // Nothing is mixed for nobody; the mute key still works and is still kept.
        engine::Log::Warning("Sound: " + why + "; the game plays silently");
        return;
    }
    // Making the whole bank at once takes a tenth of a second or more (longer in a browser), which
    // the frame after the first would wait out.
    StartGameSoundOverFrames(std::move(device), settings);
}

bool StartFileSound(const std::string& path, std::string* error, const engine::AudioSettings& settings) {
    auto file = engine::WavFileOutput::Create(path, settings.sampleRate, error);
    if (!file) return false;
    StartGameSound(std::move(file), settings);
    return true;
}

}  // namespace outpost::session
