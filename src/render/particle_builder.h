#pragma once
// Particles drawn from an emitter's state alone (kind, time since play, stop time, lifetime, size,
// colour, seed): the same state always gives the same particles, so effects cost nothing on a
// headless run and a screenshot shows exactly what a window would.
#include <vector>

#include "platform/animation/particle_system.h"
#include "platform/math.h"

namespace outpost::render {

// One textured quad of an effect. The fragment shader draws its shape; colour is straight alpha and
// `additive` blends between ordinary transparency (0, smoke) and pure light (1, fire and sparks).
struct Billboard {
    enum class Mode : int { Facing = 0, Flat = 1, Streak = 2 };
    enum class Shape : int { Glow = 0, Puff = 1, Ring = 2, Star = 3, Streak = 4, Flash = 5, Disc = 6, Plus = 7 };
    engine::Vector3 center{0.0f};
    float size = 1.0f;  // [world units] width (diameter for round shapes)
    engine::Vector4 color{1.0f};
    engine::Vector3 axis{0.0f};  // Flat: the plane's normal; Streak: tail to head
    Shape shape = Shape::Glow;
    Mode mode = Mode::Facing;
    float rotation = 0.0f;  // [radians] about the view (or the plane's normal)
    float additive = 0.0f;
};

// Appends the particles an emitter shows right now. Nothing is appended for an emitter that is
// not alive.
void BuildParticles(const engine::ParticleSystem& system, engine::Vector3 position, engine::Quaternion rotation,
                    std::vector<Billboard>& out);

// A glowing streak from `tail` to `head`: how fast glowing things (bullets, shells) are drawn.
Billboard Tracer(engine::Vector3 tail, engine::Vector3 head, engine::Vector4 color, float width);

}  // namespace outpost::render
