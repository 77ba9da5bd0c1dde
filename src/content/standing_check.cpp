/*
 * Judges placed things by two tests: a height against a band around the ground, and the end of a
 * walk against a box.
 */
#include "content/standing_check.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/navigation/nav_mesh.h"

namespace outpost::content {
namespace {

std::string Number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

}  // namespace

std::string HeightBandFault(float y, float groundY, const HeightBand& band) {
    // Both edges belong to the band: with the ground at 0 and 0.25 above, y 0.25 passes.
    if (y >= groundY - band.below && y <= groundY + band.above) return {};
    return "lies outside the height band of " + std::string(band.what) + " (y " + Number(groundY - band.below) + ".." +
           Number(groundY + band.above) + ", got " + Number(y) + "): " + band.why;
}

bool WalkEndsInside(const engine::NavMesh& mesh, engine::Vector3 start, engine::Vector3 center, engine::Vector2 size) {
    std::vector<engine::Vector3> corners;
    if (!mesh.FindPath(start, center, corners) || corners.empty()) return false;
    const engine::Vector3 end = corners.back();
    // size holds full sides, so a side of 4 allows 2 units either way; size.y runs along z, and
    // height is ignored.
    return std::abs(end.x - center.x) <= 0.5f * size.x && std::abs(end.z - center.z) <= 0.5f * size.y;
}

}  // namespace outpost::content
