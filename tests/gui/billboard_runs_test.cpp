// The effect quads cut into runs for the effect shader's builds: every quad in exactly one run, in
// order, long runs of one shape with that shape's build and the rest with the build for any shape.
#include <gtest/gtest.h>

#include <vector>

#include "render/billboard_runs.h"

using outpost::render::BillboardRun;
using outpost::render::kEveryShape;

namespace {

TEST(BillboardRuns, LongRunsOfOneShapeGetTheirOwnBuildAndTheRestShareOne) {
    constexpr int kAny = kEveryShape;
    const struct {
        const char* name;
        std::vector<int> shapes;
        std::vector<BillboardRun> expected;
    } cases[] = {
        {"nothing", {}, {}},
        {"one long run", {1, 1, 1, 1}, {{1, 0, 4}}},
        {"short runs join into one mixed run", {1, 1, 4, 0, 0}, {{kAny, 0, 5}}},
        {"long runs either side of short ones", {1, 1, 1, 4, 5, 0, 0, 0}, {{1, 0, 3}, {kAny, 3, 2}, {0, 5, 3}}},
        {"two long runs of one shape apart stay apart", {1, 1, 1, 3, 1, 1, 1}, {{1, 0, 3}, {kAny, 3, 1}, {1, 4, 3}}},
        {"a shape without a build of its own goes to the mixed build, however many",
         {4, 4, 4, 4, 1, 1, 1},
         {{kAny, 0, 4}, {1, 4, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BillboardRun> runs;
        outpost::render::SplitBillboardRuns(c.shapes, runs);
        ASSERT_EQ(runs.size(), c.expected.size());
        for (std::size_t k = 0; k < runs.size(); ++k) {
            EXPECT_EQ(runs[k].shape, c.expected[k].shape) << k;
            EXPECT_EQ(runs[k].first, c.expected[k].first) << k;
            EXPECT_EQ(runs[k].count, c.expected[k].count) << k;
        }
    }
}

}  // namespace
