// Which rows of ground may see a shadow, and the bands the ground is drawn in: a row left out of
// the shadowed ones must never see a shadow on the ground, or the picture loses it.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "render/ground_bands.h"

using engine::Matrix4;
using engine::Vector3;
using engine::Vector4;
using outpost::render::CasterBound;
using outpost::render::GroundBand;
using outpost::render::RowRange;
using outpost::render::ShadowedGroundRows;

namespace {

constexpr int kHeight = 1280;
// Points from the ground towards the light, so a shadow is thrown along its opposite.
const Vector3 kToLight = glm::normalize(Vector3(-0.42f, 1.0f, -0.48f));

// The game's camera: high above and behind, looking down the field.
Matrix4 GameViewProj() {
    return glm::perspective(glm::radians(50.0f), 720.0f / kHeight, 0.3f, 300.0f) *
           glm::lookAt(Vector3(0, 14, -9), Vector3(0, 0, 0), Vector3(0, 1, 0));
}

// The rightmost transform acts first: a unit cube about the origin is sized, then turned about y,
// then moved. Its faces lie at plus and minus 0.5, which is why the samples below draw from that
// range.
Matrix4 Box(Vector3 centre, Vector3 size, float yaw = 0.0f) {
    return glm::scale(glm::rotate(glm::translate(Matrix4(1.0f), centre), yaw, Vector3(0, 1, 0)), size);
}

bool InRanges(const std::vector<RowRange>& ranges, int row) {
    for (const RowRange& r : ranges)
        if (row >= r.begin && row < r.end) return true;
    return false;
}

// Adds up half-open lengths; ranges that overlapped would be counted twice.
int RowsIn(const std::vector<RowRange>& ranges) {
    int rows = 0;
    for (const RowRange& r : ranges) rows += r.end - r.begin;
    return rows;
}

TEST(GroundBands, EveryRowAShadowFallsOnIsMarked) {
    // Casters of every size and turn over the field; every point of each thrown onto the ground
    // between the lowest and highest plane, where the picture sees it, lies in a marked row.
    const Matrix4 viewProj = GameViewProj();
    // The fixed seed gives the same casters on each run with the same standard library, so a
    // failing trial can be looked at again.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const float low = -0.03f, high = 0.02f;
    for (int trial = 0; trial < 200; ++trial) {
        SCOPED_TRACE(trial);
        const Vector3 centre(-20.0f + 40.0f * unit(random), 3.0f * unit(random), -12.0f + 45.0f * unit(random));
        const Vector3 size(0.1f + 3.0f * unit(random), 0.1f + 4.0f * unit(random), 0.1f + 30.0f * unit(random));
        const CasterBound caster{Box(centre, size, 6.3f * unit(random))};
        ShadowedGroundRows rows;
        // Begin sets the view, the light and the planes, Add takes one caster at a time, and
        // Finish yields the ranges.
        rows.Begin(viewProj, kToLight, low, high, 0.0f, kHeight);
        rows.Add(caster);
        const std::vector<RowRange>& marked = rows.Finish();
        for (int sample = 0; sample < 400; ++sample) {
            const Vector3 local(unit(random) - 0.5f, unit(random) - 0.5f, unit(random) - 0.5f);
            const Vector3 p(caster.model * Vector4(local, 1.0f));
            const float h = low + (high - low) * unit(random);
            // Slides p along the light until its height is h. With p.y = 2 and h = 0 the step is 2
            // / kToLight.y lengths of the light vector, which moves the point by (0.84, -2, 0.96).
            // A point below h slides up towards the light by the same formula.
            const Vector3 onGround = p - kToLight * ((p.y - h) / kToLight.y);
            const Vector4 clip = viewProj * Vector4(onGround, 1.0f);
            // Behind the eye w is not positive, and dividing by it would mirror the point into the
            // picture.
            if (clip.w <= 0.0f) continue;
            const float x = clip.x / clip.w, y = clip.y / clip.w;
            if (x < -1.0f || x > 1.0f || y < -1.0f || y > 1.0f) continue;
            // Maps y from -1..1 to rows counted from the bottom; y = 1 gives 1280, one past the
            // last row, hence the min with 1279 below.
            const int row = static_cast<int>((y * 0.5f + 0.5f) * kHeight);
            ASSERT_TRUE(InRanges(marked, std::min(row, kHeight - 1)))
                << "row " << row << " sees the shadow of a caster at " << centre.x << ", " << centre.y << ", "
                << centre.z;
        }
    }
}

TEST(GroundBands, OnlyTheRowsAShadowCanReachAreMarked) {
    const Matrix4 viewProj = GameViewProj();
    const struct {
        const char* name;
        std::vector<CasterBound> casters;
        Vector3 toLight;
        // Bounds on the marked rows: the lower one catches a shadow missed, the upper one rows
        // marked for nothing. kHeight in both demands every row, as when the light is level and
        // the shadow never ends.
        int fewestRows, mostRows;
    } cases[] = {
        {"no casters", {}, kToLight, 0, 0},
        {"a soldier in the middle of the field", {{Box({0, 0.9f, 2}, {0.5f, 1.8f, 0.5f})}}, kToLight, 20, 200},
        {"a wall along the field's side, out of the picture", {{Box({-16, 0.5f, 10}, {1, 1, 24})}}, kToLight, 0, 0},
        {"a wall running back past the eye: its picture is unbounded",
         {{Box({0, 0.5f, -20}, {1, 1, 40})}},
         kToLight,
         kHeight,
         kHeight},
        {"a caster above and behind the eye, its shadow in the picture",
         {{Box({-6, 14, -12}, {1, 1, 1})}},
         kToLight,
         20,
         300},
        {"a sun on the horizon", {{Box({0, 0.9f, 2}, {0.5f, 1.8f, 0.5f})}}, Vector3(1, 0, 0), kHeight, kHeight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShadowedGroundRows rows;
        rows.Begin(viewProj, c.toLight, -0.03f, 0.0f, 0.1f, kHeight);
        for (const CasterBound& caster : c.casters) rows.Add(caster);
        const int marked = RowsIn(rows.Finish());
        EXPECT_GE(marked, c.fewestRows);
        EXPECT_LE(marked, c.mostRows);
    }
}

TEST(GroundBands, RowsAlikeShareABand) {
    using Bands = std::vector<GroundBand>;
    const struct {
        const char* name;
        // Rows below nearRows are free of fog and the rest have it; a band ends wherever fog or
        // shadow changes. With nearRows 40 and a shadow over 30 to 60 the cuts fall at 30, 40 and
        // 60, making four bands.
        int height, nearRows;
        std::vector<RowRange> shadowed;
        Bands expected;
    } cases[] = {
        {"all near, no shadow", 100, 100, {}, {{0, 100, false, false}}},
        {"all far, all shadowed", 100, 0, {{0, 100}}, {{0, 100, true, true}}},
        {"the fog's edge inside a shadow",
         100,
         40,
         {{30, 60}},
         {{0, 30, false, false}, {30, 40, false, true}, {40, 60, true, true}, {60, 100, true, false}}},
        {"two shadows either side of the fog's edge",
         100,
         50,
         {{10, 20}, {70, 80}},
         {{0, 10, false, false},
          {10, 20, false, true},
          {20, 50, false, false},
          {50, 70, true, false},
          {70, 80, true, true},
          {80, 100, true, false}}},
        {"a shadow to the top row", 10, 0, {{5, 10}}, {{0, 5, true, false}, {5, 10, true, true}}},
        {"no rows", 0, 0, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bands bands;
        outpost::render::SplitGroundBands(c.height, c.nearRows, c.shadowed, bands);
        // Fatal, since the loop below indexes expected by the position in bands.
        ASSERT_EQ(bands.size(), c.expected.size());
        for (std::size_t k = 0; k < bands.size(); ++k) {
            EXPECT_EQ(bands[k].begin, c.expected[k].begin) << k;
            EXPECT_EQ(bands[k].end, c.expected[k].end) << k;
            EXPECT_EQ(bands[k].fog, c.expected[k].fog) << k;
            EXPECT_EQ(bands[k].shadow, c.expected[k].shadow) << k;
        }
    }
}

}  // namespace

namespace {

// FindCoveringPlane answers with an index into the planes it was given, or -1 if none covers. The
// cases list the planes in different orders, add a pad too small to span a row, leave out the
// ground beneath, and look from below.
TEST(GroundBands, TheCoveringPlaneIsTheOneWithGroundUnderIt) {
    auto plane = [](Vector3 centre, Vector3 size) { return glm::scale(glm::translate(Matrix4(1.0f), centre), size); };
    const Matrix4 field = plane({0, 0, 0}, {40, 1, 80}), land = plane({0, -0.03f, 0}, {320, 1, 640});
    const Matrix4 pad = plane({0, 0.02f, 0}, {2, 1, 2});
    // The eye is at height -5 and looks further down, so both planes lie above it.
    const Matrix4 below = glm::perspective(glm::radians(50.0f), 720.0f / kHeight, 0.3f, 300.0f) *
                          glm::lookAt(Vector3(0, -5, -9), Vector3(0, -10, 0), Vector3(0, 1, 0));
    const struct {
        const char* name;
        Matrix4 viewProj;
        std::vector<Matrix4> planes;
        int index;
    } cases[] = {
        {"the field over the land, the land listed first", GameViewProj(), {land, field}, 1},
        {"a pad on the field hides no whole row", GameViewProj(), {pad, field, land}, 1},
        {"the land alone has nothing under it", GameViewProj(), {land}, -1},
        {"seen from under the ground nothing covers", below, {field, land}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const outpost::render::CoveringPlane cover = outpost::render::FindCoveringPlane(c.viewProj, c.planes, kHeight);
        EXPECT_EQ(cover.index, c.index);
        // -1 is no index, so the checks on planes[index] apply just to the cases with a cover.
        if (c.index < 0) continue;
        EXPECT_EQ(cover.rows, kHeight) << "the field fills the game's view";
        EXPECT_FALSE(outpost::render::LiesUnder(c.planes[static_cast<std::size_t>(c.index)], cover.lowest));
        // The land at -0.03 is the one plane that must count as under the field; the field itself
        // and the pad at 0.02 must not.
        for (std::size_t k = 0; k < c.planes.size(); ++k)
            EXPECT_EQ(outpost::render::LiesUnder(c.planes[k], cover.lowest), c.planes[k] == land) << k;
    }
}

}  // namespace
