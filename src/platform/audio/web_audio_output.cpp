// The sound device in a web page: the browser's Web Audio plays the mixer's mix, a short run of
// buffers scheduled back to back ahead of the page's audio clock, as the desktop's OpenAL source
// plays its queue. Spoken to directly, not through emscripten's OpenAL, which is a tenth of the
// page's JavaScript for the one streaming source the game needs.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <vector>

#include "platform/audio/audio_output.h"

namespace engine {

namespace {

// The page's JavaScript is kept as written (clang-format would break its operators).
// clang-format off
// False when the browser has no Web Audio. Browsers keep a page's sound suspended until the
// player first touches, clicks or presses a key: each of those asks it to start.
EM_JS(int, outpost_audio_open, (), {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    var context;
    try { context = new Context(); } catch (e) { return 0; }
    var audio = { context: context, next: 0 };
    audio.resume = function() { if (context.state !== 'running') context.resume().catch(function() {}); };
    ['touchstart', 'touchend', 'mousedown', 'keydown'].forEach(function(type) {
        document.addEventListener(type, audio.resume, true);
    });
    Module['outpostAudio'] = audio;
    return 1;
});

// Seconds of sound scheduled beyond the audio clock's now (0 once the queue ran dry).
EM_JS(double, outpost_audio_ahead, (), {
    var audio = Module['outpostAudio'];
    return Math.max(0, audio.next - audio.context.currentTime);
});

// Plays `frames` stereo frames of 16-bit samples right after what is already scheduled (or at
// once, when that has ended: a long frame let the queue run dry).
EM_JS(void, outpost_audio_queue, (const std::int16_t* samples, int frames, int rate), {
    var audio = Module['outpostAudio'];
    var context = audio.context;
    var buffer = context.createBuffer(2, frames, rate);
    var left = buffer.getChannelData(0), right = buffer.getChannelData(1);
    var at = samples >> 1;
    for (var i = 0; i < frames; ++i) {
        left[i] = HEAP16[at + 2 * i] / 32768;
        right[i] = HEAP16[at + 2 * i + 1] / 32768;
    }
    var source = context.createBufferSource();
    source.buffer = buffer;
    source.connect(context.destination);
    audio.next = Math.max(audio.next, context.currentTime);
    source.start(audio.next);
    audio.next += frames / rate;
});

EM_JS(void, outpost_audio_close, (), {
    var audio = Module['outpostAudio'];
    if (!audio) return;
    ['touchstart', 'touchend', 'mousedown', 'keydown'].forEach(function(type) {
        document.removeEventListener(type, audio.resume, true);
    });
    audio.context.close().catch(function() {});
    Module['outpostAudio'] = null;
});
// clang-format on

constexpr int kBufferFrames = 512;
constexpr double kAheadSeconds = 0.064;  // as the desktop's queue: 6 x 512 frames at 48 kHz

class WebAudioOutput final : public AudioOutput {
  public:
    explicit WebAudioOutput(int rate) : rate_(rate), samples_(static_cast<std::size_t>(2 * kBufferFrames), 0) {}
    ~WebAudioOutput() override { Close(nullptr); }

    // While the page's sound is suspended its clock stands still, so nothing more is mixed until
    // it plays: the mix waits for the player, as an OpenAL queue that is not drained does.
    void Pump(AudioMixer& mixer, float) override {
        if (!open_) return;
        while (outpost_audio_ahead() < kAheadSeconds) {
            mixer.Render(samples_.data(), kBufferFrames);
            outpost_audio_queue(samples_.data(), kBufferFrames, rate_);
        }
    }

    bool Close(std::string*) override {
        if (open_) outpost_audio_close();
        open_ = false;
        return true;
    }

  private:
    int rate_;
    bool open_ = true;
    std::vector<std::int16_t> samples_;
};

}  // namespace

std::unique_ptr<AudioOutput> OpenDeviceOutput(const AudioSettings& settings, std::string* why) {
    if (!outpost_audio_open()) {
        if (why) *why = "this browser has no Web Audio";
        return nullptr;
    }
    return std::make_unique<WebAudioOutput>(settings.sampleRate);
}

}  // namespace engine
