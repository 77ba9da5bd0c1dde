#include "platform/animation/particle_system.h"

#include "platform/animation/animation_system.h"
#include "platform/game_object.h"
#include "platform/world.h"

namespace engine {
namespace {
// A small integer mix (splitmix-style) so that neighbouring handles and play counts give
// unrelated seeds.
unsigned Mix(unsigned x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}
}  // namespace

ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::OnAttached() { world().animation().Register(this); }
void ParticleSystem::OnDetaching() { world().animation().Unregister(this); }

void ParticleSystem::OnHierarchyActiveChanged(bool active) {
    world().animation().SetActive(this, active);
    if (!active) {
        playing_ = false;
        stopTime_ = -1.0f;
        time_ = 0.0f;
        return;
    }
    ++starts_;
    awoken_ = true;
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    world().animation().SetAsleep(this, false);
    awoken_ = true;
    playing_ = true;
    time_ = 0.0f;
    stopTime_ = -1.0f;
    ++plays_;
    ++starts_;
    seed_ = Mix(handle().index * 0x9e3779b9u + plays_);
}

void ParticleSystem::Stop() {
    if (!playing_) return;
    playing_ = false;
    stopTime_ = time_;
}

bool ParticleSystem::isAlive() const {
    if (playing_) return true;
    return stopTime_ >= 0.0f && time_ < stopTime_ + startLifetime;
}

void ParticleSystem::Advance(float dt) {
    // playOnAwake set right after the component was added: honour it at the first advance.
    if (!awoken_) {
        awoken_ = true;
        if (playOnAwake) Play();
    }
    if (!isAlive()) {
        // Nothing changes until the next Play.
        world().animation().SetAsleep(this, true);
        return;
    }
    time_ += dt;
    if (playing_ && !loop && time_ >= duration) {
        playing_ = false;
        stopTime_ = duration;
    }
}

}  // namespace engine
