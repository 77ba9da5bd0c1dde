#pragma once
// Where the mix goes. The sound service feeds its output once per game frame, after the frame's
// sounds were started: a file takes exactly the frame's length of samples, so it stays in step
// with the simulation; a device takes as many as its queue has room for.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/wav_writer.h"

namespace engine {

class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    // Mixes what the output needs now; `frameSeconds` is the unscaled length of the frame just run.
    virtual void Pump(AudioMixer& mixer, float frameSeconds) = 0;
    // Finishes the output; false with the reason when something was lost.
    virtual bool Close(std::string* error) { return true; }
};

// The mix of a run, frame by frame, into a 16-bit stereo WAV file: a frame of 1/60 s at 48 kHz
// is exactly 800 samples, and uneven frames carry their remainder to the next.
class WavFileOutput final : public AudioOutput {
  public:
    // Null with the reason when the file cannot be created.
    static std::unique_ptr<WavFileOutput> Create(const std::string& path, int sampleRate, std::string* error);
    void Pump(AudioMixer& mixer, float frameSeconds) override;
    bool Close(std::string* error) override;
    std::uint64_t framesWritten() const { return writer_.framesWritten(); }

  private:
    WavWriter writer_;
    int sampleRate_ = 48000;
    double seconds_ = 0.0;
    std::vector<std::int16_t> buffer_;
};

// The sound device (OpenAL on the desktop, Web Audio in a page). Null with the reason when there is
// none: the game then plays silently.
std::unique_ptr<AudioOutput> OpenDeviceOutput(const AudioSettings& settings, std::string* why);

}  // namespace engine
