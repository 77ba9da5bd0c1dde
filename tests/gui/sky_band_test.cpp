// Which rows the sky is left out of: only those the ground hides across the whole picture.
#include <gtest/gtest.h>

#include <vector>

#include "render/sky_band.h"

using engine::Matrix4;
using engine::Vector3;

namespace {

constexpr int kHeight = 1280;

Matrix4 ViewProj(Vector3 eye, Vector3 target, float farClip = 300.0f) {
    return glm::perspective(glm::radians(50.0f), 720.0f / kHeight, 0.3f, farClip) *
           glm::lookAt(eye, target, Vector3(0, 1, 0));
}

Matrix4 Plane(Vector3 centre, Vector3 size) { return glm::scale(glm::translate(Matrix4(1.0f), centre), size); }

TEST(SkyBand, RowsAreLeftOutOnlyWhereAPlaneHidesThemEdgeToEdge) {
    const Matrix4 field = Plane({0, 0, 0}, {40, 1, 80});
    const Matrix4 land = Plane({0, -0.03f, 0}, {320, 1, 640});
    const Matrix4 pad = Plane({0, 0, 0}, {2, 1, 2});
    enum class Expect { None, All, Some };
    const struct {
        const char* name;
        Matrix4 viewProj;
        std::vector<Matrix4> planes;
        Expect expect;
    } cases[] = {
        {"looking straight down on the land", ViewProj({0, 20, 0}, {0, 0, 0.01f}), {land}, Expect::All},
        {"the game's view down the field", ViewProj({0, 14, -9}, {0, 0, 0}), {field, land}, Expect::All},
        {"toward the horizon: the far clip leaves sky", ViewProj({0, 3, 0}, {0, 2.5f, 50}), {land}, Expect::Some},
        {"the far clip before the ground", ViewProj({0, 20, 0}, {0, 0, 0.01f}, 10.0f), {land}, Expect::None},
        {"from under the ground", ViewProj({0, -5, 0}, {0, 0, 0.01f}), {land}, Expect::None},
        {"a pad narrower than the view", ViewProj({0, 14, -9}, {0, 0, 0}), {pad}, Expect::None},
        {"no ground at all", ViewProj({0, 14, -9}, {0, 0, 0}), {}, Expect::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int row = outpost::render::SkyStartRow(c.viewProj, c.planes, kHeight);
        switch (c.expect) {
            case Expect::None:
                EXPECT_EQ(row, 0);
                break;
            case Expect::All:
                EXPECT_EQ(row, kHeight);
                break;
            case Expect::Some:
                EXPECT_GT(row, 0);
                EXPECT_LT(row, kHeight);
                break;
        }
    }
}

TEST(SkyBand, TheRowsLeftOutReallyLieOnTheGround) {
    // Looking toward the horizon over a field that ends 30 units out: the row found must hit the
    // field at both picture edges, and the sky must be kept for the field's far edge.
    const Matrix4 viewProj = ViewProj({0, 3, 0}, {0, 1.5f, 30});
    const Matrix4 field = Plane({0, 0, 15}, {40, 1, 30});
    const int row = outpost::render::SkyStartRow(viewProj, {field}, kHeight);
    ASSERT_GT(row, 0);
    ASSERT_LT(row, kHeight);
    const Matrix4 inverse = glm::inverse(viewProj);
    for (float ndcX : {-1.0f, 1.0f}) {
        const float ndcY = 2.0f * static_cast<float>(row) / kHeight - 1.0f;
        const glm::vec4 n = inverse * glm::vec4(ndcX, ndcY, -1, 1), f = inverse * glm::vec4(ndcX, ndcY, 1, 1);
        const Vector3 a = Vector3(n) / n.w, b = Vector3(f) / f.w;
        const Vector3 hit = a + (b - a) * (a.y / (a.y - b.y));
        EXPECT_LE(hit.z, 30.0f + 1e-3f) << "the row's edge ray at x " << ndcX << " lands beyond the field";
        EXPECT_GE(hit.z, 0.0f);
    }
    // The top row sees past the field's end.
    const glm::vec4 top = inverse * glm::vec4(0, 1, 1, 1);
    EXPECT_GT(top.y / top.w, 0.0f);
}

// Which rows see no ground as far as the fog: every point of the plane seen through them, at
// each picture edge, lies within reach, and the row above them sees farther.
TEST(SkyBand, RowsWithinReachSeeOnlyGroundThatNear) {
    const Matrix4 field = Plane({0, 0, 0}, {40, 1, 80});
    const Matrix4 land = Plane({0, -0.03f, 0}, {320, 1, 640});
    const Matrix4 small = Plane({0, 0, 0}, {4, 1, 4});
    enum class Expect { None, All, Some };
    const struct {
        const char* name;
        Vector3 eye, target;
        std::vector<Matrix4> planes;
        float reach;
        Expect expect;
    } cases[] = {
        {"the game's view down the field", {0, 14, -9}, {0, 0, 0}, {field, land}, 45.0f, Expect::All},
        {"the same view, the fog nearer", {0, 14, -9}, {0, 0, 0}, {field, land}, 20.0f, Expect::Some},
        {"straight down from close by", {0, 10, 0}, {0, 0, 0.01f}, {land}, 45.0f, Expect::All},
        {"toward the horizon, the land unbounded", {0, 3, 0}, {0, 2.5f, 50}, {land}, 45.0f, Expect::Some},
        {"a small plane within reach however it is seen", {0, 3, -5}, {0, 2.5f, 50}, {small}, 45.0f, Expect::All},
        {"the bottom rows already too far", {0, 80, -60}, {0, 0, 0}, {field}, 45.0f, Expect::None},
        {"no ground at all", {0, 14, -9}, {0, 0, 0}, {}, 45.0f, Expect::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Matrix4 viewProj = ViewProj(c.eye, c.target);
        const int rows = outpost::render::RowsWithin(viewProj, c.eye, c.planes, c.reach, kHeight);
        if (c.expect == Expect::None) {
            EXPECT_EQ(rows, 0);
            continue;
        }
        if (c.expect == Expect::All) {
            EXPECT_EQ(rows, kHeight);
            continue;
        }
        ASSERT_GT(rows, 0);
        ASSERT_LT(rows, kHeight);
        // The plane y = 0 (or just under it) seen at the rows' top edge lies within reach.
        const Matrix4 inverse = glm::inverse(viewProj);
        auto groundAt = [&](float ndcX, int row) {
            const float ndcY = 2.0f * static_cast<float>(row) / kHeight - 1.0f;
            const glm::vec4 n = inverse * glm::vec4(ndcX, ndcY, -1, 1), f = inverse * glm::vec4(ndcX, ndcY, 1, 1);
            const Vector3 a = Vector3(n) / n.w, b = Vector3(f) / f.w;
            return a + (b - a) * ((a.y + 0.03f) / (a.y - b.y));
        };
        for (float ndcX : {-1.0f, 1.0f}) EXPECT_LE(glm::length(groundAt(ndcX, rows) - c.eye), c.reach + 1e-3f);
        // Eight rows higher, something is out of reach (or the ray misses the plane altogether).
        const Vector3 beyond = groundAt(1.0f, rows + 8);
        const bool missed = !(beyond.y < 1.0f && glm::dot(beyond - c.eye, c.target - c.eye) > 0.0f);
        EXPECT_TRUE(missed || glm::length(beyond - c.eye) > c.reach);
    }
}

}  // namespace
