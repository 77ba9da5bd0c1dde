// The interface batch cut into runs for the shader builds: every quad in exactly one run, in the
// batch's order, each with a build that can draw it.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "platform/ui/ui.h"
#include "render/ui_runs.h"

using outpost::render::UiBatch;
using outpost::render::UiRun;
using outpost::render::UiShaderBuild;
using outpost::render::UiShape;
using outpost::render::UiVertex;

namespace {

struct QuadOf {
    UiShape shape;
    engine::Image::FillMethod fill = engine::Image::FillMethod::None;
};

UiBatch BatchOf(const std::vector<QuadOf>& quads) {
    UiBatch batch;
    for (const QuadOf& q : quads)
        for (int corner = 0; corner < 4; ++corner) {
            UiVertex v{};
            v.shape = static_cast<float>(static_cast<int>(q.shape));
            v.fillMethod = static_cast<float>(static_cast<int>(q.fill));
            batch.vertices.push_back(v);
        }
    return batch;
}

TEST(UiRuns, EachShapeGoesToABuildThatDrawsIt) {
    using F = engine::Image::FillMethod;
    const struct {
        QuadOf quad;
        UiShaderBuild build;
    } cases[] = {
        {{UiShape::Glyph}, UiShaderBuild::Glyphs},
        {{UiShape::Rect}, UiShaderBuild::PlainShapes},
        {{UiShape::Rounded, F::Horizontal}, UiShaderBuild::PlainShapes},
        {{UiShape::Circle, F::Vertical}, UiShaderBuild::PlainShapes},
        {{UiShape::Ring}, UiShaderBuild::PlainShapes},
        {{UiShape::Pill}, UiShaderBuild::PlainShapes},
        {{UiShape::Glow}, UiShaderBuild::PlainShapes},
        // A radial fill needs the angle the plain build leaves out.
        {{UiShape::Ring, F::Radial}, UiShaderBuild::AllShapes},
        {{UiShape::Arrow}, UiShaderBuild::AllShapes},
        {{UiShape::Shield}, UiShaderBuild::AllShapes},
        {{UiShape::Star}, UiShaderBuild::AllShapes},
        {{UiShape::Heart}, UiShaderBuild::AllShapes},
        {{UiShape::Token}, UiShaderBuild::AllShapes},
        {{UiShape::Soldier}, UiShaderBuild::AllShapes},
    };
    for (const auto& c : cases) {
        const UiBatch batch = BatchOf({c.quad});
        EXPECT_EQ(outpost::render::ShaderBuildOf(batch.vertices[0]), c.build)
            << "shape " << static_cast<int>(c.quad.shape) << " fill " << static_cast<int>(c.quad.fill);
    }
}

TEST(UiRuns, RunsKeepTheOrderAndCoverOnlyTheDrawnQuads) {
    // A panel with its label, a star badge, then another panel and label: five runs, so the label
    // still lands on its panel and the second panel over the first label.
    const UiBatch batch = BatchOf({{UiShape::Rounded},
                                   {UiShape::Rect},
                                   {UiShape::Glyph},
                                   {UiShape::Glyph},
                                   {UiShape::Star},
                                   {UiShape::Rounded},
                                   {UiShape::Glyph}});
    std::vector<UiRun> runs;
    outpost::render::SplitIntoRuns(batch, 7, runs);
    const std::vector<std::tuple<UiShaderBuild, std::size_t, std::size_t>> expected = {
        {UiShaderBuild::PlainShapes, 0, 2},
        {UiShaderBuild::Glyphs, 2, 2},
        {UiShaderBuild::AllShapes, 4, 1},
        {UiShaderBuild::PlainShapes, 5, 1},
        {UiShaderBuild::Glyphs, 6, 1}};
    ASSERT_EQ(runs.size(), expected.size());
    for (std::size_t i = 0; i < runs.size(); ++i)
        EXPECT_EQ(std::make_tuple(runs[i].build, runs[i].first, runs[i].count), expected[i]) << "run " << i;

    // Only the quads the index buffer reaches are drawn; asking for more than the batch holds
    // stops at its end; an empty batch has no runs.
    outpost::render::SplitIntoRuns(batch, 3, runs);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].count, 1u);
    outpost::render::SplitIntoRuns(batch, 100, runs);
    EXPECT_EQ(runs.back().first + runs.back().count, 7u);
    outpost::render::SplitIntoRuns(UiBatch{}, 5, runs);
    EXPECT_TRUE(runs.empty());
}

}  // namespace
