// The mixer's cost per frame: one 1/60 s frame (800 stereo samples) of the game's bank with many
// starts asked and every voice busy, with and without the music under them. Targets: well under 0.1 ms a frame; nothing
// allocated. (A whole battle frame with the sound on is BM_BattleFrameWithSound.)
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "alloc_counter.h"
#include "core/game_music.h"
#include "models/music_bank.h"
#include "models/sound_bank.h"
#include "platform/audio/audio_mixer.h"

using namespace outpost;

namespace {

constexpr int kFrameSamples = 800;  // 1/60 s at 48 kHz

// range(0): starts asked each frame; range(1): 1 with the battle music playing under them.
void BM_MixFrame(benchmark::State& state) {
    const int starts = static_cast<int>(state.range(0));
    engine::AudioMixer mixer;
    if (state.range(1)) {
        mixer.music().SetPiece(MusicIdOf(GameMusic::Battle), models::MakeMusic(GameMusic::Battle, 48000), true);
        mixer.music().PlayLoop(MusicIdOf(GameMusic::Battle));
    }
    for (std::size_t i = 0; i < kGameSoundCount; ++i)
        mixer.SetClip(static_cast<engine::SoundId>(i), models::MakeSound(static_cast<GameSound>(i), 48000));
    const std::array<GameSound, 5> battle{GameSound::RifleShot, GameSound::MachineGunShot, GameSound::GrenadeBurst,
                                          GameSound::ShellBurst, GameSound::SoldierDown};
    std::array<std::int16_t, 2 * kFrameSamples> out{};
    int frame = 0;
    auto step = [&] {
        for (int i = 0; i < starts; ++i)
            mixer.Request(SoundIdOf(battle[static_cast<std::size_t>((i + frame) % 5)]), 0.2f + 0.01f * (i % 60),
                          -1.0f + 0.05f * (i % 40));
        mixer.Commit();
        mixer.Render(out.data(), kFrameSamples);
        ++frame;
    };
    for (int i = 0; i < 120; ++i) step();  // every voice taken before the timing
    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) step();
    state.counters["allocs/frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["voices"] = mixer.activeVoices();
}
BENCHMARK(BM_MixFrame)->ArgsProduct({{1, 40, 200}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace

// What starting the sound costs before anything is heard: each of the bank's sounds and each
// piece of music made at the mix rate (range(0): the music piece's index, or -1 for every sound).
void BM_MakeSoundBank(benchmark::State& state) {
    const int piece = static_cast<int>(state.range(0));
    for (auto _ : state) {
        if (piece < 0) {
            for (std::size_t i = 0; i < kGameSoundCount; ++i)
                benchmark::DoNotOptimize(models::MakeSound(static_cast<GameSound>(i), 48000));
        } else {
            benchmark::DoNotOptimize(models::MakeMusic(static_cast<GameMusic>(piece), 48000));
        }
    }
}
BENCHMARK(BM_MakeSoundBank)->DenseRange(-1, static_cast<int>(kGameMusicCount) - 1)->Unit(benchmark::kMillisecond);
