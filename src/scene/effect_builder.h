#pragma once
// Effects the scene builders put on objects: one emitter whose particles live as long as it plays.
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/animation/particle_system.h"

namespace outpost::scene {

inline engine::ParticleSystem* AddEffect(engine::GameObject& o, engine::ParticleSystem::Kind kind, float duration,
                                         float size, engine::Color color) {
    auto* p = o.AddComponent<engine::ParticleSystem>();
    p->kind = kind;
    p->duration = duration;
    p->startLifetime = duration;
    p->startSize = size;
    p->startColor = color;
    return p;
}

}  // namespace outpost::scene
