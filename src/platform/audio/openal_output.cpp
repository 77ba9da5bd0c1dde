// The sound device through OpenAL: the only file that speaks to it. The mixer makes the whole mix;
// OpenAL only plays it, as one streaming source fed with a short queue of buffers, which both
// OpenAL Soft on the desktop and the browser's OpenAL do alike.
#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "platform/audio/audio_output.h"

namespace engine {

namespace {

constexpr int kBuffers = 6;
constexpr int kBufferFrames = 512;  // 6 x 512 at 48 kHz: about 64 ms queued ahead

class OpenAlOutput final : public AudioOutput {
public:
    ~OpenAlOutput() override { Close(nullptr); }

    bool Open(const AudioSettings& settings, std::string* why) {
        rate_ = settings.sampleRate;
        device_ = alcOpenDevice(nullptr);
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
    // OpenAL Soft writes its own lines about every backend it tries; the game says it once itself.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    auto out = std::make_unique<OpenAlOutput>();
    if (!out->Open(settings, why)) return nullptr;
    return out;
}

}  // namespace engine
