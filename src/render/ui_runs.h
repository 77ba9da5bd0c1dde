#pragma once
// The interface batch cut into runs of consecutive quads that one build of the interface shader
// can draw: glyphs, plain panel shapes, or any shape. Runs keep the batch's order, so what is
// drawn later still lands on top.
#include <cstddef>
#include <vector>

#include "render/ui_builder.h"

namespace outpost::render {

enum class UiShaderBuild { Glyphs, PlainShapes, AllShapes };

struct UiRun {
    UiShaderBuild build;
    std::size_t first, count;  // [quads]
};

// The build a quad needs, from its first vertex.
UiShaderBuild ShaderBuildOf(const UiVertex& v);

// Runs covering the first `quads` quads of `batch`, in order (replaces `out`'s contents).
void SplitIntoRuns(const UiBatch& batch, std::size_t quads, std::vector<UiRun>& out);

}  // namespace outpost::render
