#pragma once
// Where the sky can show. The sky is drawn after the opaque world at the far plane, so it costs a
// depth test on every pixel it covers; the rows the ground hides from edge to edge are left out.
#include <vector>

#include "platform/math.h"

namespace outpost::render {

// The lowest row (in pixels from the bottom of a `height`-row picture) from which the sky may
// show: every row below it is covered across the whole picture by one of `planes` (each the unit
// plane, 1 x 1 in x and z, under its model matrix, seen from its upper side) between the near and
// far clip of `viewProj`. 0 when the bottom row is not known to be covered; `height` when none is
// left for the sky.
int SkyStartRow(const engine::Matrix4& viewProj, const std::vector<engine::Matrix4>& planes, int height);

// How many rows from the bottom of a `height`-row picture see nothing of `planes` (as above)
// farther from `camera` than `reach` [world units]: the ground there lies before the fog, so it is
// drawn without working the fog out. 0 when not even the bottom rows are known to.
int RowsWithin(const engine::Matrix4& viewProj, engine::Vector3 camera, const std::vector<engine::Matrix4>& planes,
               float reach, int height);

}  // namespace outpost::render
