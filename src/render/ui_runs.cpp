/*
 * Cuts a batch into runs of neighbouring quads that share a shader build, so each run can be one
 * draw.
 */
#include "render/ui_runs.h"

#include <algorithm>

#include "platform/ui/ui.h"

namespace outpost::render {

// Shape and fill method are whole numbers stored as floats, hence the rounding by a half. Glyphs
// must be sorted out first: their fillMethod holds a scale, which could pass for the radial
// method.
UiShaderBuild ShaderBuildOf(const UiVertex& v) {
    const auto shape = static_cast<UiShape>(static_cast<int>(v.shape + 0.5f));
    if (shape == UiShape::Glyph) return UiShaderBuild::Glyphs;
    const bool radialFill =
        static_cast<int>(v.fillMethod + 0.5f) == static_cast<int>(engine::Image::FillMethod::Radial);
    switch (shape) {
        case UiShape::Rect:
        case UiShape::Rounded:
        case UiShape::Circle:
        case UiShape::Ring:
        case UiShape::Pill:
        case UiShape::Glow:
            return radialFill ? UiShaderBuild::AllShapes : UiShaderBuild::PlainShapes;
        default:
            return UiShaderBuild::AllShapes;
    }
}

// Asking for more quads than the batch holds is cut to what is there. Builds plain, plain, glyphs,
// plain give runs (0, 2), (2, 1), (3, 1): the last is not joined to the first, as that would
// change what lies on top.
void SplitIntoRuns(const UiBatch& batch, std::size_t quads, std::vector<UiRun>& out) {
    out.clear();
    quads = std::min(quads, batch.vertices.size() / 4);
    for (std::size_t q = 0; q < quads; ++q) {
        const UiShaderBuild build = ShaderBuildOf(batch.vertices[q * 4]);
        if (!out.empty() && out.back().build == build) ++out.back().count;
        else out.push_back({build, q, 1});
    }
}

}  // namespace outpost::render
