#pragma once
// The effect quads of a frame cut into runs for the builds of the effect shader. A software
// renderer shades every pixel through every shape's branch, so a run of quads of one shape is drawn
// by the build for that shape alone; runs too short to be worth a draw of their own are drawn
// together by the build that knows every shape. Runs keep the quads' order (far to near), so the
// blending is as it was.
#include <cstddef>
#include <vector>

namespace outpost::render {

// The shapes with a build of their own, by Billboard::Shape's value: the glow and the smoke puff,
// which cover most of an effect's pixels. Every other shape is drawn by the mixed build, so the
// renderer compiles only three builds at start.
inline constexpr int kBillboardShapes = 2;   // builds of one shape: Glow (0) and Puff (1)
inline constexpr int kEveryShape = -1;       // the build that draws any shape
inline constexpr std::size_t kShortRun = 3;  // [quads] runs of one shape shorter than this join the mixed ones

struct BillboardRun {
    int shape;  // a Billboard::Shape's value below kBillboardShapes, or kEveryShape
    std::size_t first, count;
};

// `shapes`: each quad's shape in drawing order. Replaces `out`'s contents.
void SplitBillboardRuns(const std::vector<int>& shapes, std::vector<BillboardRun>& out);

}  // namespace outpost::render
