/*
 * Splits the quads into back-to-back draw runs that cover each quad once, in order.
 */
#include "render/billboard_runs.h"

namespace outpost::render {

void SplitBillboardRuns(const std::vector<int>& shapes, std::vector<BillboardRun>& out) {
    out.clear();
    for (std::size_t q = 0; q < shapes.size();) {
        std::size_t end = q + 1;
        while (end < shapes.size() && shapes[end] == shapes[q]) ++end;
        const bool known = shapes[q] >= 0 && shapes[q] < kBillboardShapes;
        const int shape = known && end - q >= kShortRun ? shapes[q] : kEveryShape;
        // Shapes 0 0 0 1 1 5 end as {0, 0, 3} and {kEveryShape, 3, 3}.
        if (!out.empty() && out.back().shape == shape && shape == kEveryShape) out.back().count += end - q;
        else out.push_back({shape, q, end - q});
        q = end;
    }
}

}  // namespace outpost::render
