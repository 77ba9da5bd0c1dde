/*
 * Writes the mix to a WAV file instead of playing it, rendering in each Pump as many frames as the
 * run's time so far calls for. Create opens the file, and Close completes it.
 */
#include <algorithm>
#include <cmath>

#include "platform/audio/audio_output.h"

namespace engine {

namespace {
constexpr int kChunkFrames = 1024;
}

std::unique_ptr<WavFileOutput> WavFileOutput::Create(const std::string& path, int sampleRate, std::string* error) {
    std::unique_ptr<WavFileOutput> out(new WavFileOutput());
    if (!out->writer_.Open(path, sampleRate, 2, error)) return nullptr;
    out->sampleRate_ = sampleRate;
    out->buffer_.resize(2 * kChunkFrames);
    return out;
}

void WavFileOutput::Pump(AudioMixer& mixer, float frameSeconds) {
    // Counted from the run's start, so rounding never drifts: the file's length is the run's.
    seconds_ += std::max(0.0f, frameSeconds);
    // At 48000 Hz and 144 frames a second the totals are 333, 667, 1000, so the pumps write 333,
    // 334 and 333.
    const auto wanted = static_cast<std::uint64_t>(std::llround(seconds_ * sampleRate_));
    // The counts are unsigned, so the comparison prevents a wrap to a huge number.
    std::uint64_t missing = wanted > writer_.framesWritten() ? wanted - writer_.framesWritten() : 0;
    while (missing > 0) {
        const int n = static_cast<int>(std::min<std::uint64_t>(missing, kChunkFrames));
        mixer.Render(buffer_.data(), n);
        if (!writer_.Write(buffer_.data(), n)) return;  // Close reports it
        missing -= static_cast<std::uint64_t>(n);
    }
}

bool WavFileOutput::Close(std::string* error) { return writer_.Close(error); }

}  // namespace engine
