#pragma once
// The ground is most of the picture, and a software renderer pays for every step of its shader on
// every pixel. Rows of the picture where no caster's shadow can land on the ground need no shadow
// tap, and rows that see no ground as far as the fog need no fog: the ground is drawn in bands of
// rows, each with the cheapest build of its shader that gives the same pixels there.
#include <vector>

#include "platform/math.h"

namespace outpost::render {

// A caster of the shadow pass: the box [lo, hi] of its shape's own space under its model matrix.
struct CasterBound {
    engine::Matrix4 model{1.0f};
    engine::Vector3 lo{-0.5f}, hi{0.5f};
};

// Rows [begin, end) of a picture, counted from the bottom.
struct RowRange {
    int begin = 0, end = 0;
};

// Finds the rows where ground lying between heights `low` and `high` may be in a shadow.
class ShadowedGroundRows {
  public:
    // `toLight`: unit direction toward the sun; `margin` [world units]: how far past its caster's
    // outline a shadow may reach on the ground (the shadow map's filter and lookup offset).
    void Begin(const engine::Matrix4& viewProj, engine::Vector3 toLight, float low, float high, float margin,
               int height);
    void Add(const CasterBound& caster);
    // The rows the added casters' shadows may reach, merged, bottom first.
    const std::vector<RowRange>& Finish();

  private:
    void MarkAll();
    // Marks the rows where the picture sees the box [lo, hi] (a piece of ground a shadow may reach).
    void MarkPiece(engine::Vector3 lo, engine::Vector3 hi);
    engine::Matrix4 viewProj_{1.0f};
    engine::Vector3 toLight_{0.0f, 1.0f, 0.0f};
    float low_ = 0.0f, high_ = 0.0f, margin_ = 0.0f;
    int height_ = 0;
    bool all_ = false;
    std::vector<int> starts_;  // per row: ranges starting there minus ranges ending there
    std::vector<RowRange> rows_;
};

// Of `planes` (each the unit plane, 1 x 1 in x and z, under its model matrix), the one that hides
// rows from the bottom of the picture edge to edge (the field, seen from above) with the most of
// the others lying wholly under it: its index (-1 when none does), how many rows it hides and its
// lowest point's height. A plane lying wholly under it shows nowhere in those rows.
struct CoveringPlane {
    int index = -1;
    int rows = 0;
    float lowest = 0.0f;  // [world units]
};
CoveringPlane FindCoveringPlane(const engine::Matrix4& viewProj, const std::vector<engine::Matrix4>& planes,
                                int height);
// Whether every point of `plane` (as above) lies lower than `height`.
bool LiesUnder(const engine::Matrix4& plane, float height);

// A band of rows drawn with one build of the ground's shader.
struct GroundBand {
    int begin = 0, end = 0;
    bool fog = true;     // some ground seen through these rows may lie in the fog
    bool shadow = true;  // some ground seen through these rows may lie in a shadow
};

// Splits a `height`-row picture into bands: the `nearRows` bottom rows see no ground in the fog,
// the `shadowed` ranges (merged, bottom first) may see shadows. Neighbouring rows alike share a band.
void SplitGroundBands(int height, int nearRows, const std::vector<RowRange>& shadowed, std::vector<GroundBand>& out);

}  // namespace outpost::render
