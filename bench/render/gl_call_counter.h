/*
 * Installing saves each chosen GL pointer and puts a counting function in its place; from then on
 * a call through the pointer adds to one shared tally and goes on to the saved function. The tally
 * only grows until a caller assigns it an empty value, so a per-frame figure needs that reset
 * before the frame's first GL call. Its fields are plain integers without locking, which suits GL
 * calls made from a single thread. Nothing here puts the original pointers back.
 */
#pragma once
// Counts what a frame asks of GL, seen from outside the renderer: the entry points are the
// renderer's own function pointers (render/gl.h), so the benchmark swaps in counting shims that
// pass every call on. State changes are the calls that set pipeline state (programs, vertex
// arrays, buffers, textures, framebuffers, fixed-function switches, attribute pointers);
// triangles are summed from the draw calls' counts.
#include <cstdint>

#include "render/gl.h"

namespace outpost::bench {

struct GlCallCounts {
    std::int64_t stateChanges = 0;
    std::int64_t uniformSets = 0;
    std::int64_t triangles = 0;
};

// The static inside an inline function is one object for the whole program, so the shims and the
// reporting code see the same tally. It is returned by reference so that a caller can also reset
// it.
inline GlCallCounts& GlCounts() {
    static GlCallCounts counts;
    return counts;
}

namespace detail {

// A list uses three vertices per triangle, so 7 give 2 and the remainder is dropped. In a strip or
// fan the first two vertices draw nothing and each later one adds a triangle: 5 give 3. Points and
// lines count as zero.
inline std::int64_t Triangles(GLenum mode, std::int64_t count) {
    switch (mode) {
        case GL_TRIANGLES:
            return count / 3;
        case GL_TRIANGLE_STRIP:
        case GL_TRIANGLE_FAN:
            return count > 2 ? count - 2 : 0;
        default:
            return 0;
    }
}

enum class Kind { State, Uniform };

// The pointer's address is part of the type, which gives each entry point its own saved function.
// Keyed by signature alone, glEnable and glDisable would share one.
template <auto* Slot, Kind kind, class F>
struct Shim;
template <auto* Slot, Kind kind, class R, class... A>
struct Shim<Slot, kind, R (*)(A...)> {
    static inline R (*real)(A...) = nullptr;
    static R Call(A... a) {
        // Both branches name a field of the same type, so the increment lands on the chosen field
        // itself.
        ++(kind == Kind::State ? GlCounts().stateChanges : GlCounts().uniformSets);
        return real(a...);
    }
    static void Install() {
        // A second install would save the shim as the real function, and the next call would
        // recurse without end.
        if (real) return;
        real = *Slot;
        *Slot = &Call;
    }
};

// Draws have their own shims because the triangle count depends on their arguments; they add
// nothing to the state changes.
struct DrawShims {
    static inline PFNGLDRAWELEMENTSINSTANCEDPROC elementsInstanced = nullptr;
    static inline PFNGLDRAWARRAYSINSTANCEDPROC arraysInstanced = nullptr;
    static inline PFNGLDRAWELEMENTSPROC elements = nullptr;
    static inline PFNGLDRAWARRAYSPROC arrays = nullptr;
    static void ElementsInstanced(GLenum mode, GLsizei count, GLenum type, const void* indices, GLsizei n) {
        // Triangles are per instance, hence the product: 36 list indices drawn 100 times add 12 *
        // 100 = 1200.
        GlCounts().triangles += Triangles(mode, count) * n;
        elementsInstanced(mode, count, type, indices, n);
    }
    static void ArraysInstanced(GLenum mode, GLint first, GLsizei count, GLsizei n) {
        GlCounts().triangles += Triangles(mode, count) * n;
        arraysInstanced(mode, first, count, n);
    }
    static void Elements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
        GlCounts().triangles += Triangles(mode, count);
        elements(mode, count, type, indices);
    }
    static void Arrays(GLenum mode, GLint first, GLsizei count) {
        GlCounts().triangles += Triangles(mode, count);
        arrays(mode, first, count);
    }
    static void Install() {
        namespace g = render::gl;
        // The four pointers are saved together, so one of them tells whether all are in place.
        if (elements) return;
        elementsInstanced = g::p_glDrawElementsInstanced;
        arraysInstanced = g::p_glDrawArraysInstanced;
        elements = g::p_glDrawElements;
        arrays = g::p_glDrawArrays;
        g::p_glDrawElementsInstanced = &ElementsInstanced;
        g::p_glDrawArraysInstanced = &ArraysInstanced;
        g::p_glDrawElements = &Elements;
        g::p_glDrawArrays = &Arrays;
    }
};

}  // namespace detail

// Puts the shims in place (once; GL must be loaded).
inline void CountGlCalls() {
    namespace g = render::gl;
    using detail::Kind;
    using detail::Shim;
// The signature is taken from the pointer's own declaration, so counting another entry point takes
// one more line below; one not listed still works but goes uncounted.
#define OUTPOST_COUNT(name, kind) Shim<&g::p_##name, kind, decltype(g::p_##name)>::Install();
    OUTPOST_COUNT(glUseProgram, Kind::State)
    OUTPOST_COUNT(glBindVertexArray, Kind::State)
    OUTPOST_COUNT(glBindBuffer, Kind::State)
    OUTPOST_COUNT(glBindTexture, Kind::State)
    OUTPOST_COUNT(glActiveTexture, Kind::State)
    OUTPOST_COUNT(glBindFramebuffer, Kind::State)
    OUTPOST_COUNT(glEnable, Kind::State)
    OUTPOST_COUNT(glDisable, Kind::State)
    OUTPOST_COUNT(glBlendFunc, Kind::State)
    OUTPOST_COUNT(glBlendFuncSeparate, Kind::State)
    OUTPOST_COUNT(glDepthMask, Kind::State)
    OUTPOST_COUNT(glDepthFunc, Kind::State)
    OUTPOST_COUNT(glCullFace, Kind::State)
    OUTPOST_COUNT(glFrontFace, Kind::State)
    OUTPOST_COUNT(glPolygonOffset, Kind::State)
    OUTPOST_COUNT(glColorMask, Kind::State)
    OUTPOST_COUNT(glViewport, Kind::State)
    OUTPOST_COUNT(glVertexAttribPointer, Kind::State)
    OUTPOST_COUNT(glUniform1i, Kind::Uniform)
    OUTPOST_COUNT(glUniform1f, Kind::Uniform)
    OUTPOST_COUNT(glUniform2f, Kind::Uniform)
    OUTPOST_COUNT(glUniform3f, Kind::Uniform)
    OUTPOST_COUNT(glUniform4f, Kind::Uniform)
    OUTPOST_COUNT(glUniform4fv, Kind::Uniform)
    OUTPOST_COUNT(glUniformMatrix4fv, Kind::Uniform)
#undef OUTPOST_COUNT
    detail::DrawShims::Install();
}

}  // namespace outpost::bench
