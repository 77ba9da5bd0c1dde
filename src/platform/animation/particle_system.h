#pragma once
// A particle emitter's state. The renderer draws its particles from this state alone (kind, time
// since play, sizes, colours), so simulation costs nothing on a headless run.
#include <string>

#include "platform/component.h"
#include "platform/math.h"

namespace engine {

class ParticleSystem final : public Component {
public:
    ~ParticleSystem() override;

    enum class Kind { Burst, Sparkle, Smoke, Ring, Glow, Flash, Sparks };
    Kind kind = Kind::Burst;     // the look, for the renderer
    float duration = 1.0f;       // [seconds] how long it emits
    bool loop = false;           // emits again after each duration until stopped
    float startLifetime = 1.0f;  // [seconds] how long each particle lives
    float startSize = 1.0f;      // [world units]
    Color startColor{1, 1, 1, 1};
    int maxParticles = 24;
    bool playOnAwake = false;

    void Play();
    void Stop();  // stops emitting; particles already out live their lifetime
    bool isPlaying() const { return playing_; }
    // Particles still visible (emitting, or emitted ones still alive).
    bool isAlive() const;
    float time() const { return time_; }  // seconds since Play
    float stopTime() const { return stopTime_; }  // when emission ended; < 0 while emitting
    unsigned seed() const { return seed_; }

    void Advance(float dt);

protected:
    void OnAttached() override;
    void OnDetaching() override;

private:
    bool playing_ = false;
    float time_ = 0.0f;
    float stopTime_ = -1.0f;
    unsigned seed_ = 0;
};

}  // namespace engine
