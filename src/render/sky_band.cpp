#include "render/sky_band.h"

#include <algorithm>
#include <cmath>

namespace outpost::render {
namespace {

using engine::Matrix4;
using engine::Vector3;
using engine::Vector4;

// Rows are tested this far apart. Each plane covers a convex patch of the picture (a rectangle
// seen in perspective, cut by the near and far clip), so a band whose four corners it covers is
// covered whole.
constexpr int kRowStep = 8;

struct Ray {
    Vector3 origin, span;  // from the near clip (0) to the far clip (1)
};

Ray RayThrough(const Matrix4& inverseViewProj, float ndcX, float ndcY) {
    const Vector4 near = inverseViewProj * Vector4(ndcX, ndcY, -1.0f, 1.0f);
    const Vector4 far = inverseViewProj * Vector4(ndcX, ndcY, 1.0f, 1.0f);
    const Vector3 a = Vector3(near) / near.w;
    return {a, Vector3(far) / far.w - a};
}

// Whether `ray` meets the plane whose inverse model matrix is `toLocal` inside its square, from
// above, within the clip range.
bool Meets(const Matrix4& toLocal, const Ray& ray) {
    const Vector3 o(toLocal * Vector4(ray.origin, 1.0f));
    const Vector3 d(toLocal * Vector4(ray.span, 0.0f));
    if (o.y <= 0.0f || d.y >= -1e-9f) return false;
    const float t = -o.y / d.y;
    if (t <= 0.0f || t >= 1.0f) return false;
    const Vector3 p = o + d * t;
    return std::abs(p.x) <= 0.5f && std::abs(p.z) <= 0.5f;
}

// Where `ray` meets the plane whose inverse model matrix is `toLocal` (unbounded, from above, within
// the clip range), in world space; false when it does not.
bool Hit(const Matrix4& toLocal, const Ray& ray, Vector3& at) {
    const Vector3 o(toLocal * Vector4(ray.origin, 1.0f));
    const Vector3 d(toLocal * Vector4(ray.span, 0.0f));
    if (o.y <= 0.0f || d.y >= -1e-9f) return false;
    const float t = -o.y / d.y;
    if (t <= 0.0f || t >= 1.0f) return false;
    at = ray.origin + ray.span * t;
    return true;
}

}  // namespace

int SkyStartRow(const Matrix4& viewProj, const std::vector<Matrix4>& planes, int height) {
    if (planes.empty() || height <= 0) return 0;
    const Matrix4 inverse = glm::inverse(viewProj);
    std::vector<Matrix4> toLocal;
    toLocal.reserve(planes.size());
    for (const Matrix4& m : planes)
        if (std::abs(glm::determinant(m)) > 1e-12f) toLocal.push_back(glm::inverse(m));
    auto rowCoveredBy = [&](const Matrix4& local, int row) {
        const float ndcY = 2.0f * static_cast<float>(std::min(row, height)) / static_cast<float>(height) - 1.0f;
        return Meets(local, RayThrough(inverse, -1.0f, ndcY)) && Meets(local, RayThrough(inverse, 1.0f, ndcY));
    };
    int covered = 0;
    while (covered < height) {
        const int next = std::min(covered + kRowStep, height);
        const bool band = std::any_of(toLocal.begin(), toLocal.end(), [&](const Matrix4& local) {
            return rowCoveredBy(local, covered) && rowCoveredBy(local, next);
        });
        if (!band) break;
        covered = next;
    }
    return covered;
}

int RowsWithin(const Matrix4& viewProj, Vector3 camera, const std::vector<Matrix4>& planes, float reach, int height) {
    if (planes.empty() || height <= 0) return 0;
    const Matrix4 inverse = glm::inverse(viewProj);
    struct Plane {
        Matrix4 toLocal;
        float farthestCorner;  // [world units] from the camera: no point of the plane lies farther
    };
    std::vector<Plane> list;
    list.reserve(planes.size());
    for (const Matrix4& m : planes) {
        if (std::abs(glm::determinant(m)) <= 1e-12f) continue;
        float farthest = 0.0f;
        for (float x : {-0.5f, 0.5f})
            for (float z : {-0.5f, 0.5f})
                farthest = std::max(farthest, glm::length(Vector3(m * Vector4(x, 0.0f, z, 1.0f)) - camera));
        list.push_back({glm::inverse(m), farthest});
    }
    const Ray bottomLeft = RayThrough(inverse, -1.0f, -1.0f), bottomRight = RayThrough(inverse, 1.0f, -1.0f);
    // The rows below `row` form a rectangle of the picture; what a plane shows through it is the
    // image of that rectangle on the plane, whose farthest point from the camera is one of the
    // corners' (distance is convex), or no farther than the plane's own farthest corner.
    auto within = [&](int row) {
        const float ndcY = 2.0f * static_cast<float>(row) / static_cast<float>(height) - 1.0f;
        const Ray corners[4] = {bottomLeft, bottomRight, RayThrough(inverse, -1.0f, ndcY),
                                RayThrough(inverse, 1.0f, ndcY)};
        for (const Plane& p : list) {
            float farthest = 0.0f;
            bool bounded = true;
            for (const Ray& ray : corners) {
                Vector3 at;
                if (!Hit(p.toLocal, ray, at)) {
                    bounded = false;
                    break;
                }
                farthest = std::max(farthest, glm::length(at - camera));
            }
            if ((bounded ? std::min(farthest, p.farthestCorner) : p.farthestCorner) > reach) return false;
        }
        return true;
    };
    int rows = 0;
    while (rows < height) {
        const int next = std::min(rows + kRowStep, height);
        if (!within(next)) break;
        rows = next;
    }
    return rows;
}

}  // namespace outpost::render
