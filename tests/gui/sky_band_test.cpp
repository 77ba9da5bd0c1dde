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

}  // namespace
