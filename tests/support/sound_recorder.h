#pragma once
// Records every sound the game asks for while it lives (heard or not, with or without a mix).
#include <vector>

#include "core/game_sound.h"
#include "platform/audio/audio.h"
#include "platform/math.h"

namespace outpost::testing {

class SoundRecorder {
  public:
    struct Request {
        GameSound sound;
        engine::Vector3 where;
        bool placed;
    };
    SoundRecorder() {
        engine::Audio::SetObserver([this](engine::SoundId id, engine::Vector3 where, bool placed) {
            requests.push_back({static_cast<GameSound>(id), where, placed});
        });
    }
    ~SoundRecorder() { engine::Audio::SetObserver(nullptr); }
    SoundRecorder(const SoundRecorder&) = delete;
    SoundRecorder& operator=(const SoundRecorder&) = delete;

    int Count(GameSound sound) const {
        int n = 0;
        for (const Request& r : requests)
            if (r.sound == sound) ++n;
        return n;
    }
    // The first request of `sound`, or null.
    const Request* First(GameSound sound) const {
        for (const Request& r : requests)
            if (r.sound == sound) return &r;
        return nullptr;
    }
    void Clear() { requests.clear(); }

    std::vector<Request> requests;
};

}  // namespace outpost::testing
