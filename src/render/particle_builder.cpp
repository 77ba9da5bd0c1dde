/*
 * Works out an emitter's billboards afresh from its clock, with no particle stored between calls.
 * BuildParticles picks one builder by kind; the builder asks ForEachBurst or ForEachStreamed which
 * emissions are alive at ps.time(), and turns each one's age into position, size and colour.
 * Random looks come from a Dice rebuilt from seed, cycle and index, so a particle keeps its look
 * as it ages. The order of draws in a builder therefore matters: an added draw changes the values
 * after it. Results are appended to the caller's vector.
 */
#include "render/particle_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace outpost::render {
namespace {

using engine::ParticleSystem;
using engine::Vector3;
using engine::Vector4;
using Kind = ParticleSystem::Kind;
using Shape = Billboard::Shape;
using Mode = Billboard::Mode;

constexpr float kPi = 3.14159265358979f;
// Stands in for "no stop time". It is finite, so it can go through std::min and divisions like a
// real time.
constexpr float kNever = 1e30f;

// Stateless random numbers: particle `index` of emission `cycle` always draws the same values.
struct Dice {
    std::uint32_t state;
    Dice(unsigned seed, std::int64_t cycle, std::int64_t index) {
        // Each key has its own odd multiplier, so neighbouring cycles and indices land far apart.
        // The products wrap modulo 2^64, which is well defined for unsigned values.
        std::uint64_t h = seed * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(cycle) * 0xBF58476D1CE4E5B9ull ^
                          static_cast<std::uint64_t>(index) * 0x94D049BB133111EBull;
        h ^= h >> 31;
        h *= 0x7FB5D329728EA185ull;
        h ^= h >> 27;
        // The low bit is forced on because a xorshift state of zero would stay zero for good.
        // Seed, cycle and index all 0 hash to 0 and start at state 1.
        state = static_cast<std::uint32_t>(h) | 1u;
    }
    float Next() {  // [0, 1)
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and
        // never rounds up to 1.
        return static_cast<float>(state >> 8) / 16777216.0f;
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
    // Draws points in a cube until one falls inside the unit ball, which about half do. Eight
    // misses in a row, roughly one case in 400, give the centre, so the loop stays bounded.
    Vector3 InSphere() {
        for (int i = 0; i < 8; ++i) {
            Vector3 v(Range(-1, 1), Range(-1, 1), Range(-1, 1));
            if (glm::dot(v, v) <= 1.0f) return v;
        }
        return Vector3(0.0f);
    }
    Vector3 OnSphere() {
        // An even height and an even angle spread points evenly over a sphere's surface. The max
        // guards the square root against a tiny negative from rounding.
        const float z = Range(-1, 1), a = Range(0, 2 * kPi), r = std::sqrt(std::max(0.0f, 1 - z * z));
        return Vector3(r * std::cos(a), z, r * std::sin(a));
    }
};

// Eased step: 0 up to a, 1 from b on, level at both ends. Smooth(0, 0.3, 0.15) is 0.5. a and b
// must differ, or it divides by zero.
float Smooth(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}
Vector4 Rgba(engine::Color c) { return Vector4(c.r, c.g, c.b, c.a); }
Vector4 Lighten(Vector4 c, float t) { return Vector4(glm::mix(Vector3(c), Vector3(1.0f), t), c.w); }

// Cycle and index are the keys for Dice. Bursts count cycles and leave index 0; streams leave
// cycle 0 and count particles.
struct Emission {
    std::int64_t cycle;
    std::int64_t index;
    float age;  // [seconds] since this particle (or burst) was emitted
};

// When emission ends: the end of the (only) cycle, or the stop time for a looping emitter.
float EmissionEnd(const ParticleSystem& ps) {
    // A negative stop time means the emitter has not been stopped.
    const float stop = ps.stopTime() >= 0 ? ps.stopTime() : kNever;
    return ps.loop ? stop : std::min(std::max(ps.duration, 0.0f), stop);
}

// Bursts: every cycle starts with a burst, the first at Play.
template <class F>
void ForEachBurst(const ParticleSystem& ps, F&& f) {
    // The builders apply the same floor to the lifetime, so their x = age / life stays within 0 to
    // 1 and never divides by zero.
    const float t = ps.time(), life = std::max(ps.startLifetime, 1e-3f);
    const float d = std::max(ps.duration, 1e-2f), end = EmissionEnd(ps);
    // Starts at the oldest burst that may still be alive, so the work does not grow with the time
    // played. With t = 5, life 2 and d 1.5 it visits cycles 2 and 3; cycle 2 is exactly 2 seconds
    // old and the age test drops it.
    std::int64_t first = ps.loop ? std::max<std::int64_t>(0, static_cast<std::int64_t>(std::floor((t - life) / d))) : 0;
    std::int64_t last = ps.loop ? static_cast<std::int64_t>(std::floor(t / d)) : 0;
    for (std::int64_t c = first; c <= last; ++c) {
        const float te = static_cast<float>(c) * d;
        if (c > 0 && te > end) break;  // the burst at Play always goes out
        const float age = t - te;
        if (age >= 0 && age < life) f(Emission{c, 0, age});
    }
}

// Streams: particles leave one by one, so that as many are out as the emitter allows.
template <class F>
void ForEachStreamed(const ParticleSystem& ps, F&& f) {
    const int max = std::max(1, ps.maxParticles);
    const float t = ps.time(), life = std::max(ps.startLifetime, 1e-3f), end = EmissionEnd(ps);
    // A loop spreads maxParticles over one lifetime, so each newcomer replaces one that dies. A
    // one-shot emitter shorter than a lifetime squeezes them into its duration instead.
    const float span = ps.loop ? life : std::max(std::min(std::max(ps.duration, 1e-2f), life), 1e-2f);
    const float interval = span / static_cast<float>(max);
    // With 16 particles, life 2 and a loop, the interval is 0.125. At t = 5 this gives 24 to 40;
    // particle 24 has just reached age 2 and is dropped, leaving 16.
    std::int64_t first = std::max<std::int64_t>(0, static_cast<std::int64_t>(std::ceil((t - life) / interval)));
    std::int64_t last = static_cast<std::int64_t>(std::floor(std::min(t, end) / interval));
    // Bounds the loop whatever the times are, keeping the newest particles.
    if (last - first > 4 * max) first = last - 4 * max;
    for (std::int64_t k = first; k <= last; ++k) {
        const float te = static_cast<float>(k) * interval;
        // A particle due exactly at the end is not emitted, unlike a burst. With 16 over a
        // duration of 0.5, indices 0 to 15 go out and 16 is cut.
        if (te >= end) break;
        const float age = t - te;
        if (age >= 0 && age < life) f(Emission{0, k, age});
    }
}

void Explosion(const ParticleSystem& ps, Vector3 p, std::vector<Billboard>& out) {
    const float s = ps.startSize, life = std::max(ps.startLifetime, 1e-3f);
    const Vector4 base = Rgba(ps.startColor);
    ForEachBurst(ps, [&](const Emission& e) {
        const float x = e.age / life;
        // The blinding core and the shock ring on the ground, both in the first quarter.
        if (x < 0.3f) {
            Billboard core;
            core.center = p + Vector3(0, 0.3f * s, 0);
            core.size = s * (1.4f + 1.6f * Smooth(0, 0.3f, x));
            // Alpha reaches 0 just as the core stops being added at x = 0.3, so it does not pop
            // out. The ring does the same at 0.6.
            core.color = Vector4(1.0f, 0.93f, 0.7f, 0.9f * (1 - Smooth(0.05f, 0.3f, x)));
            core.shape = Shape::Glow;
            core.additive = 1;
            out.push_back(core);
        }
        if (x < 0.6f) {
            Billboard ring;
            ring.center = p + Vector3(0, 0.05f, 0);
            ring.size = s * (0.5f + 2.8f * Smooth(0, 0.6f, x));
            ring.color = Vector4(Vector3(Lighten(base, 0.5f)), 0.6f * (1 - Smooth(0.1f, 0.6f, x)));
            ring.shape = Shape::Ring;
            ring.mode = Mode::Flat;
            ring.axis = Vector3(0, 1, 0);
            ring.additive = 0.6f;
            out.push_back(ring);
        }
        // Caps the puffs of one burst, however large the emitter's limit is.
        const int n = std::clamp(ps.maxParticles, 1, 64);
        for (int i = 0; i < n; ++i) {
            Dice dice(ps.seed(), e.cycle, i);
            Vector3 dir = dice.OnSphere();
            // Folds the direction upward and lifts it to at least 0.2, so no puff heads into the
            // ground and the vector is never too short to normalise.
            dir.y = std::abs(dir.y) * 0.8f + 0.2f;
            dir = glm::normalize(dir);
            const float reach = s * dice.Range(0.35f, 1.0f);
            // Fast at first, then slowing: halfway through its life a puff has covered 0.875 of
            // its reach.
            const float travel = 1 - (1 - x) * (1 - x) * (1 - x);
            Billboard b;
            b.center = p + dir * reach * travel + Vector3(0, s * 0.5f * x * x, 0);
            b.size = s * dice.Range(0.45f, 0.8f) * (0.6f + 0.7f * Smooth(0, 0.4f, x)) * (1 - 0.5f * Smooth(0.6f, 1, x));
            // Fire cools to smoke: white-hot, then the emitter's colour, then grey.
            const Vector3 hot(1.0f, 0.95f, 0.75f), smoke(0.32f, 0.3f, 0.29f);
            Vector3 c = glm::mix(hot, Vector3(base), Smooth(0.0f, 0.25f, x));
            c = glm::mix(c, smoke, Smooth(0.25f, 0.6f, x));
            b.color = Vector4(c, base.w * (1 - Smooth(0.55f, 1.0f, x)));
            b.shape = Shape::Puff;
            b.rotation = dice.Range(0, 2 * kPi);
            // Light turns into ordinary transparency as the fire cools; grey smoke left additive
            // would brighten what lies behind it.
            b.additive = 1 - Smooth(0.15f, 0.45f, x);
            out.push_back(b);
        }
    });
}

void Smoke(const ParticleSystem& ps, Vector3 p, std::vector<Billboard>& out) {
    const float s = ps.startSize, life = std::max(ps.startLifetime, 1e-3f);
    const Vector4 base = Rgba(ps.startColor);
    ForEachStreamed(ps, [&](const Emission& e) {
        Dice dice(ps.seed(), e.cycle, e.index);
        const float x = e.age / life;
        Vector3 off = dice.InSphere() * (0.45f * s);
        // Flattens the ball of starting points into a low dome, at most 0.225 * s high.
        off.y = std::abs(off.y) * 0.5f;
        const Vector3 drift(dice.Range(-0.3f, 0.3f) * s, s * dice.Range(0.5f, 0.9f), dice.Range(-0.3f, 0.3f) * s);
        Billboard b;
        b.center = p + off + drift * (1 - (1 - x) * (1 - x));
        b.size = s * dice.Range(0.7f, 1.1f) * (0.6f + 0.7f * x);
        const float shade = dice.Range(0.85f, 1.05f);
        // Fades in over the first 12% of life and out from 40%, so puffs neither pop in nor vanish
        // at once.
        b.color = Vector4(Vector3(base) * shade, base.w * Smooth(0, 0.12f, x) * (1 - Smooth(0.4f, 1, x)));
        b.shape = Shape::Puff;
        b.rotation = dice.Range(0, 2 * kPi) + x * dice.Range(-1, 1);
        out.push_back(b);
    });
}

void Sparkles(const ParticleSystem& ps, Vector3 p, std::vector<Billboard>& out) {
    const float s = ps.startSize, life = std::max(ps.startLifetime, 1e-3f);
    const Vector4 base = Rgba(ps.startColor);
    ForEachStreamed(ps, [&](const Emission& e) {
        Dice dice(ps.seed(), e.cycle, e.index);
        const float x = e.age / life;
        Vector3 off = dice.InSphere() * (0.6f * s);
        off.y = std::abs(off.y);
        // Swings between 0.3 and 1, about twice a second, with a random phase so the stars do not
        // blink together.
        const float twinkle = 0.65f + 0.35f * std::sin(e.age * 14.0f + dice.Range(0, 2 * kPi));
        Billboard b;
        b.center = p + off + Vector3(0, 0.9f * s * x, 0);
        // The stars leave by shrinking to nothing at x = 1; their alpha only fades in.
        b.size = s * dice.Range(0.18f, 0.32f) * twinkle * (1 - x * x);
        b.color = Vector4(Vector3(Lighten(base, 0.35f)), base.w * Smooth(0, 0.1f, x));
        b.shape = Shape::Star;
        b.rotation = dice.Range(0, kPi) + e.age * 2.0f;
        b.additive = 1;
        out.push_back(b);
    });
}

void DangerZone(const ParticleSystem& ps, Vector3 p, std::vector<Billboard>& out) {
    const float s = ps.startSize, life = std::max(ps.startLifetime, 1e-3f);
    const Vector4 base = Rgba(ps.startColor);
    ForEachBurst(ps, [&](const Emission& e) {
        const float x = e.age / life;
        const float fade = 1 - Smooth(0.85f, 1.0f, x);
        // The edge shows where the blast will reach; the fill grows until the blast lands.
        Billboard edge;
        edge.center = p + Vector3(0, 0.04f, 0);
        edge.size = s;
        edge.color = Vector4(Vector3(base), base.w * 0.9f * fade * Smooth(0, 0.08f, x));
        edge.shape = Shape::Ring;
        edge.mode = Mode::Flat;
        edge.axis = Vector3(0, 1, 0);
        out.push_back(edge);
        // Copies the edge for its flat mode and axis, then replaces what differs. The small lift
        // keeps the two quads out of the same plane.
        Billboard fill = edge;
        fill.center.y += 0.01f;
        // Reaches 0.49 * s at half the lifetime and stops just inside the edge.
        fill.size = s * Smooth(0, 1, x) * 0.98f;
        fill.color = Vector4(Vector3(base), base.w * 0.45f * fade);
        fill.shape = Shape::Disc;
        out.push_back(fill);
    });
}

void HealField(const ParticleSystem& ps, Vector3 p, std::vector<Billboard>& out) {
    const float s = ps.startSize, life = std::max(ps.startLifetime, 1e-3f);
    const Vector4 base = Rgba(ps.startColor);
    // The field itself: present while emitting, fading over a lifetime after the stop.
    const float end = EmissionEnd(ps);
    // Negative while the emitter is still emitting.
    const float since = ps.time() - end;
    // The fade-out lasts one lifetime, as long as the last streamed particle can live, so the
    // field and its pluses end together. With life 2, one second after the end leaves 0.5.
    const float presence = since < 0 ? Smooth(0, 0.3f, ps.time()) : 1 - Smooth(0, life, since);
    if (presence > 0) {
        const float pulse = 0.85f + 0.15f * std::sin(ps.time() * 4.0f);
        Billboard disc;
        disc.center = p + Vector3(0, 0.04f, 0);
        disc.size = s;
        disc.color = Vector4(Vector3(base), base.w * 0.4f * pulse * presence);
        disc.shape = Shape::Glow;
        disc.mode = Mode::Flat;
        disc.axis = Vector3(0, 1, 0);
        disc.additive = 0.5f;
        out.push_back(disc);
        Billboard rim = disc;
        rim.center.y += 0.01f;
        rim.shape = Shape::Ring;
        rim.color = Vector4(Vector3(Lighten(base, 0.3f)), base.w * 0.8f * presence);
        out.push_back(rim);
    }
    ForEachStreamed(ps, [&](const Emission& e) {
        Dice dice(ps.seed(), e.cycle, e.index);
        const float x = e.age / life;
        // The square root spreads the pluses evenly over the disc's area; a plain random radius
        // would crowd them at the centre.
        const float a = dice.Range(0, 2 * kPi), r = std::sqrt(dice.Next()) * 0.45f * s;
        Billboard b;
        // The climb has a floor, so small fields still show movement: 0.72 for s = 1, 2.4 for s =
        // 4.
        b.center = p + Vector3(r * std::cos(a), 0.1f + 1.2f * x * std::max(s * 0.5f, 0.6f), r * std::sin(a));
        b.size = std::max(0.15f, 0.14f * s) * (1 - 0.4f * x);
        b.color = Vector4(Vector3(Lighten(base, 0.5f)), base.w * Smooth(0, 0.15f, x) * (1 - Smooth(0.6f, 1, x)));
        b.shape = Shape::Plus;
        b.additive = 0.7f;
        out.push_back(b);
    });
}

void MuzzleFlash(const ParticleSystem& ps, Vector3 p, engine::Quaternion q, std::vector<Billboard>& out) {
    const float s = ps.startSize, life = std::max(ps.startLifetime, 1e-3f);
    const Vector4 base = Rgba(ps.startColor);
    const Vector3 fwd = q * engine::kForward;
    ForEachBurst(ps, [&](const Emission& e) {
        Dice dice(ps.seed(), e.cycle, 0);
        const float x = e.age / life;
        // Full strength for the first fifth of the life, then down to 0.
        const float k = 1 - Smooth(0.2f, 1, x);
        Billboard star;
        star.center = p + fwd * (0.15f * s);
        star.size = s * (0.8f + 0.4f * dice.Next()) * (0.6f + 0.4f * k);
        star.color = Vector4(Vector3(Lighten(base, 0.4f)), base.w * k);
        star.shape = Shape::Flash;
        star.rotation = dice.Range(0, 2 * kPi);
        star.additive = 1;
        out.push_back(star);
        Billboard flare;
        flare.center = p + fwd * (0.45f * s);
        // Centre and length go together: at k = 1 the flare runs from the emitter to 0.9 * s
        // ahead. As k falls it shortens to 0.63 * s about the same centre.
        flare.axis = fwd * (0.9f * s * (0.7f + 0.3f * k));
        flare.size = 0.35f * s;
        flare.color = star.color;
        flare.shape = Shape::Streak;
        flare.mode = Mode::Streak;
        flare.additive = 1;
        out.push_back(flare);
    });
}

void Sparks(const ParticleSystem& ps, Vector3 p, engine::Quaternion q, std::vector<Billboard>& out) {
    const float s = ps.startSize, life = std::max(ps.startLifetime, 1e-3f);
    const Vector4 base = Rgba(ps.startColor);
    const Vector3 up = q * engine::kUp;
    ForEachBurst(ps, [&](const Emission& e) {
        const int n = std::clamp(ps.maxParticles, 1, 64);
        const float x = e.age / life;
        for (int i = 0; i < n; ++i) {
            Dice dice(ps.seed(), e.cycle, i);
            Vector3 dir = dice.OnSphere();
            // Mirrors downward directions across the plane of up, so the sparks leave on its side.
            // This needs up to be of unit length, hence a unit rotation.
            if (glm::dot(dir, up) < 0) dir = glm::reflect(dir, up);
            const Vector3 v = dir * (s * dice.Range(3.0f, 7.0f)) + up * s;
            const Vector3 g(0, -9.8f * 0.6f, 0);
            const float t = e.age;
            Billboard b;
            // The path is solved directly from the age, in seconds rather than as a share of life,
            // so a longer lifetime carries sparks farther instead of slowing them.
            b.center = p + v * t + 0.5f * g * t * t;
            // The streak follows the current velocity and is as long as 0.045 seconds of flight,
            // so it bends with the fall.
            b.axis = (v + g * t) * 0.045f;
            b.size = s * 0.07f;
            b.color =
                Vector4(glm::mix(Vector3(Lighten(base, 0.6f)), Vector3(base), x), base.w * (1 - Smooth(0.5f, 1, x)));
            b.shape = Shape::Streak;
            b.mode = Mode::Streak;
            b.additive = 1;
            out.push_back(b);
        }
    });
}

// Glow emitters share the heal field's look; a change there shows in both names.
void Glow(const ParticleSystem& ps, Vector3 p, std::vector<Billboard>& out) { HealField(ps, p, out); }

}  // namespace

void BuildParticles(const ParticleSystem& ps, Vector3 position, engine::Quaternion rotation,
                    std::vector<Billboard>& out) {
    // A size of zero or less also draws nothing. The vector is not cleared, so several emitters
    // can share it.
    if (!ps.isAlive() || ps.startSize <= 0.0f) return;
    switch (ps.kind) {
        case Kind::Burst:
            Explosion(ps, position, out);
            break;
        case Kind::Smoke:
            Smoke(ps, position, out);
            break;
        case Kind::Sparkle:
            Sparkles(ps, position, out);
            break;
        case Kind::Ring:
            DangerZone(ps, position, out);
            break;
        case Kind::Glow:
            Glow(ps, position, out);
            break;
        case Kind::Flash:
            MuzzleFlash(ps, position, rotation, out);
            break;
        case Kind::Sparks:
            Sparks(ps, position, rotation, out);
            break;
    }
}

Billboard Tracer(Vector3 tail, Vector3 head, Vector4 color, float width) {
    Billboard b;
    // A streak is placed by its middle, with the axis spanning its whole length: from x = 0 to x =
    // 2 the centre is 1 and the axis 2.
    b.center = 0.5f * (tail + head);
    b.axis = head - tail;
    b.size = width;
    b.color = color;
    b.shape = Shape::Streak;
    b.mode = Mode::Streak;
    b.additive = 1;
    return b;
}

}  // namespace outpost::render
