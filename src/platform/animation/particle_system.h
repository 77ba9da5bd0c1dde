#pragma once
// A particle emitter's state. The renderer draws its particles from this state alone (kind, time
// since play, sizes, colours), so simulation costs nothing on a headless run.
#include <cstdint>
#include <string>

#include "platform/component.h"
#include "platform/list_slot.h"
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

    // Restarts emission from time 0 with a fresh seed (also when already playing).
    void Play();
    void Stop();  // stops emitting; particles already out live their lifetime
    // Emitting. A non-looping emitter stops by itself once `duration` has passed.
    bool isPlaying() const { return playing_; }
    // Particles still visible (emitting, or emitted ones still alive).
    bool isAlive() const;
    float time() const { return time_; }          // seconds since Play
    float stopTime() const { return stopTime_; }  // when emission ended; < 0 while emitting
    // Varies with every Play; the renderer derives the particles' scatter from it. The same run
    // gives the same seeds.
    unsigned seed() const { return seed_; }
    // Counts every Play and every activation of an emitter's object, in any world. While it stands
    // still no emitter has started playing, so whoever watches emitters need only look again at
    // the ones it last saw playing.
    static std::uint64_t starts() { return starts_; }

    // Advanced by the animation phase while the object is active in the scene, until it has
    // nothing left to show; Play wakes it.
    void Advance(float dt);

    // Kept by the engine's list of these parts; not for game code.
    mutable detail::ListSlot listSlot;

  protected:
    void OnAttached() override;
    void OnDetaching() override;
    // Deactivation clears the particles; activation plays again when playOnAwake is set (pooled
    // effects replay each time they are taken from the pool).
    void OnHierarchyActiveChanged(bool active) override;

  private:
    bool playing_ = false;
    bool awoken_ = false;  // playOnAwake has been honoured for the first activation
    float time_ = 0.0f;
    float stopTime_ = -1.0f;
    unsigned seed_ = 0;
    unsigned plays_ = 0;
    static inline std::uint64_t starts_ = 0;
};

}  // namespace engine
