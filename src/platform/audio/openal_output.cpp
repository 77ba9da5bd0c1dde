// The sound device through OpenAL: the only file that speaks to it. The mixer makes the whole mix;
// OpenAL only plays it, as one streaming source fed with a short queue of buffers, which both
// OpenAL Soft on the desktop and the browser's OpenAL do alike.
#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <unistd.h>
#endif

#include "platform/audio/audio_output.h"

namespace engine {

namespace {

// While it lives, standard error goes nowhere: OpenAL Soft and the sound libraries under it
// (ALSA above all) write their own lines about every backend they try and fail, and a machine
// without a sound device should say so in one line of the game's own.
class QuietStandardError {
  public:
    QuietStandardError() {
#ifndef __EMSCRIPTEN__
        std::fflush(stderr);
        saved_ = ::dup(2);
        const int nowhere = ::open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && nowhere >= 0) ::dup2(nowhere, 2);
        if (nowhere >= 0) ::close(nowhere);
#endif
    }
    ~QuietStandardError() {
#ifndef __EMSCRIPTEN__
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, 2);
            ::close(saved_);
        }
#endif
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

  private:
    int saved_ = -1;
};

constexpr int kBuffers = 6;
constexpr int kBufferFrames = 512;  // 6 x 512 at 48 kHz: about 64 ms queued ahead

class OpenAlOutput final : public AudioOutput {
  public:
    ~OpenAlOutput() override { Close(nullptr); }

    bool Open(const AudioSettings& settings, std::string* why) {
        rate_ = settings.sampleRate;
        {
            QuietStandardError quiet;
            device_ = alcOpenDevice(nullptr);
        }
        if (!device_) return Fail(why, "no sound device could be opened");
        context_ = alcCreateContext(device_, nullptr);
        if (!context_ || !alcMakeContextCurrent(context_)) return Fail(why, "the sound device refused a context");
        alGetError();
        alGenSources(1, &source_);
        alGenBuffers(kBuffers, buffers_.data());
        if (alGetError() != AL_NO_ERROR) return Fail(why, "the sound device gave no source or buffers");
        haveObjects_ = true;
        // The mix is already placed: the source stays at the listener and only plays it.
        alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source_, AL_POSITION, 0.0f, 0.0f, 0.0f);
        samples_.assign(static_cast<std::size_t>(2 * kBufferFrames), 0);
        for (ALuint b : buffers_) Queue(b, nullptr);
        alSourcePlay(source_);
        if (alGetError() != AL_NO_ERROR) return Fail(why, "the sound device would not play");
        return true;
    }

    void Pump(AudioMixer& mixer, float) override {
        if (!haveObjects_) return;
        ALint processed = 0;
        alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
        for (ALint i = 0; i < processed; ++i) {
            ALuint b = 0;
            alSourceUnqueueBuffers(source_, 1, &b);
            Queue(b, &mixer);
        }
        // A long frame (a level being built) lets the queue run dry and the source stop: start it again.
        ALint state = AL_PLAYING;
        alGetSourcei(source_, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) alSourcePlay(source_);
    }

    bool Close(std::string*) override {
        if (haveObjects_) {
            alSourceStop(source_);
            alSourcei(source_, AL_BUFFER, 0);
            alDeleteSources(1, &source_);
            alDeleteBuffers(kBuffers, buffers_.data());
            haveObjects_ = false;
        }
        if (context_) {
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context_);
            context_ = nullptr;
        }
        if (device_) {
            alcCloseDevice(device_);
            device_ = nullptr;
        }
        return true;
    }

  private:
    bool Fail(std::string* why, const char* what) {
        if (why) *why = what;
        Close(nullptr);
        return false;
    }

    void Queue(ALuint buffer, AudioMixer* mixer) {
        if (mixer) mixer->Render(samples_.data(), kBufferFrames);
        else std::fill(samples_.begin(), samples_.end(), std::int16_t{0});
        alBufferData(buffer, AL_FORMAT_STEREO16, samples_.data(),
                     static_cast<ALsizei>(samples_.size() * sizeof(std::int16_t)), rate_);
        alSourceQueueBuffers(source_, 1, &buffer);
    }

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    ALuint source_ = 0;
    std::array<ALuint, kBuffers> buffers_{};
    bool haveObjects_ = false;
    int rate_ = 48000;
    std::vector<std::int16_t> samples_;
};

}  // namespace

std::unique_ptr<AudioOutput> OpenDeviceOutput(const AudioSettings& settings, std::string* why) {
    auto out = std::make_unique<OpenAlOutput>();
    if (!out->Open(settings, why)) return nullptr;
    return out;
}

}  // namespace engine
