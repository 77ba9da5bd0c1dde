/*
 * Builds shared model parts from primitives, sized from the caller's measurements.
 */
#include "building_kinds/look_parts.h"

#include <cmath>

namespace outpost::building_kinds {

using namespace models;

// For the barracks, w = 4 and rise = 0.85 give half = 2.1 with the eaves, a slope of about 22
// degrees and slabs about 2.27 long.
void GableRoof(Builder& b, GameObject& parent, float w, float d, float wallTop, float rise, Color roof, Color gable) {
    using enum PrimitiveMesh;
    const float half = w * 0.5f + 0.1f;
    const float slope = engine::maths::Atan2(rise, half) * 57.29578f;
    const float len = std::sqrt(half * half + rise * rise);
    b.Part(parent, "RoofL", Box, {-half * 0.5f, wallTop + rise * 0.5f + 0.06f, 0.0f}, {len + 0.05f, 0.12f, d + 0.3f},
           roof, {0.0f, 0.0f, slope});
    b.Part(parent, "RoofR", Box, {half * 0.5f, wallTop + rise * 0.5f + 0.06f, 0.0f}, {len + 0.05f, 0.12f, d + 0.3f},
           roof, {0.0f, 0.0f, -slope});
    // The triangular gable ends: a diamond squashed by its node's scale; its lower half hides
    // inside the walls.
    for (int end = 0; end < 2; ++end) {
        // Half the panel's thickness is taken off, so its outer face is flush with the wall: d = 3
        // gives 1.48 + 0.02 = 1.5.
        const float z = (end == 0 ? 1.0f : -1.0f) * (d * 0.5f - 0.02f);
        GameObject& g =
            b.Node(parent, end == 0 ? "GableF" : "GableB", {0.0f, wallTop, z}, kZero, {w * 0.5f, rise, 1.0f});
        // A 1.414 square turned by 45 degrees has its corners at 1, which the node's scale moves
        // to w / 2 and to the ridge.
        b.Shape(g, Box, {1.414f, 1.414f, 0.04f}, gable, kZero, {0.0f, 0.0f, 45.0f});
    }
}

// Ignores at.y, and sets n.tokenPoint, so a second call would replace the first point.
void TokenPedestal(Builder& b, GameObject& parent, Vector3 at, ModelNodes& n) {
    b.Part(parent, "TokenPedestal", PrimitiveMesh::Cylinder, {at.x, 0.15f, at.z}, {0.55f, 0.30f, 0.55f}, kConcrete);
    b.Part(parent, "TokenPedestalRim", PrimitiveMesh::Cylinder, {at.x, 0.30f, at.z}, {0.60f, 0.03f, 0.60f}, kHazard);
    n.tokenPoint = &b.Node(parent, "TokenPoint", {at.x, 0.32f, at.z}).transform();
}

}  // namespace outpost::building_kinds
