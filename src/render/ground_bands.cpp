#include "render/ground_bands.h"

#include <algorithm>
#include <cmath>

#include "render/sky_band.h"

namespace outpost::render {

using engine::Matrix4;
using engine::Vector3;
using engine::Vector4;

void ShadowedGroundRows::Begin(const Matrix4& viewProj, Vector3 toLight, float low, float high, float margin,
                               int height) {
    viewProj_ = viewProj;
    toLight_ = toLight;
    low_ = std::min(low, high);
    high_ = std::max(low, high);
    margin_ = std::max(margin, 0.0f);
    height_ = std::max(height, 0);
    // A sun at or under the horizon throws shadows without end: every row may see one.
    all_ = !(toLight.y > 1e-3f);
    starts_.assign(static_cast<std::size_t>(height_) + 1, 0);
    rows_.clear();
}

void ShadowedGroundRows::MarkAll() { all_ = true; }

void ShadowedGroundRows::Add(const CasterBound& caster) {
    if (all_ || height_ == 0) return;
    // The sun throws a point p onto ground at height h at p - toLight * (p.y - h) / toLight.y: a
    // parallel projection, so the shadow of the caster's box on ground between the lowest and the
    // highest height lies within the box around its eight corners thrown onto both.
    Vector3 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < 8; ++i) {
        const Vector3 local((i & 1) ? caster.hi.x : caster.lo.x, (i & 2) ? caster.hi.y : caster.lo.y,
                            (i & 4) ? caster.hi.z : caster.lo.z);
        const Vector3 p(caster.model * Vector4(local, 1.0f));
        for (float h : {low_, high_}) {
            const Vector3 onGround = p - toLight_ * ((p.y - h) / toLight_.y);
            lo = glm::min(lo, onGround);
            hi = glm::max(hi, onGround);
        }
    }
    lo -= Vector3(margin_);
    hi += Vector3(margin_);
    // A long caster (a wall along the field) throws a long shadow that the picture may see only
    // part of: its box is looked at in pieces, each marking the rows it is seen in.
    constexpr float kPiece = 2.0f;  // [world units]
    constexpr int kMostPieces = 16;
    const int alongX = std::clamp(static_cast<int>(std::ceil((hi.x - lo.x) / kPiece)), 1, kMostPieces);
    const int alongZ = std::clamp(static_cast<int>(std::ceil((hi.z - lo.z) / kPiece)), 1, kMostPieces);
    const Vector3 step((hi.x - lo.x) / static_cast<float>(alongX), 0.0f, (hi.z - lo.z) / static_cast<float>(alongZ));
    for (int ix = 0; ix < alongX; ++ix)
        for (int iz = 0; iz < alongZ; ++iz) {
            const Vector3 a = lo + Vector3(step.x * static_cast<float>(ix), 0.0f, step.z * static_cast<float>(iz));
            const Vector3 b(a.x + step.x, hi.y, a.z + step.z);
            MarkPiece(a, b);
            if (all_) return;
        }
}

void ShadowedGroundRows::MarkPiece(Vector3 lo, Vector3 hi) {
    float bottom = 1e30f, top = -1e30f, left = 1e30f, right = -1e30f;
    for (int i = 0; i < 8; ++i) {
        const Vector4 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z, 1.0f);
        const Vector4 clip = viewProj_ * corner;
        if (!(clip.w > 1e-4f)) {
            // Part of the piece lies behind the eye: its picture is unbounded.
            MarkAll();
            return;
        }
        const float x = clip.x / clip.w, y = clip.y / clip.w;
        left = std::min(left, x);
        right = std::max(right, x);
        bottom = std::min(bottom, y);
        top = std::max(top, y);
    }
    // The picture of a box in front of the eye lies within its corners' pictures.
    if (top < -1.0f || bottom > 1.0f || right < -1.0f || left > 1.0f) return;
    // Every row the piece's picture touches, and one more on each side for the rows' rounding.
    const float h = static_cast<float>(height_);
    const int begin = std::clamp(static_cast<int>(std::floor((bottom * 0.5f + 0.5f) * h)) - 1, 0, height_);
    const int end = std::clamp(static_cast<int>(std::ceil((top * 0.5f + 0.5f) * h)) + 1, 0, height_);
    if (begin >= end) return;
    ++starts_[static_cast<std::size_t>(begin)];
    --starts_[static_cast<std::size_t>(end)];
}

const std::vector<RowRange>& ShadowedGroundRows::Finish() {
    rows_.clear();
    if (height_ == 0) return rows_;
    if (all_) {
        rows_.push_back({0, height_});
        return rows_;
    }
    int open = 0;
    for (int row = 0; row < height_; ++row) {
        const int before = open;
        open += starts_[static_cast<std::size_t>(row)];
        if (before == 0 && open > 0) rows_.push_back({row, height_});
        else if (before > 0 && open == 0) rows_.back().end = row;
    }
    return rows_;
}

namespace {

// The lowest and highest height of a unit plane's corners under `plane`.
std::pair<float, float> Heights(const Matrix4& plane) {
    float low = 1e30f, high = -1e30f;
    for (float x : {-0.5f, 0.5f})
        for (float z : {-0.5f, 0.5f}) {
            const float y = (plane * Vector4(x, 0.0f, z, 1.0f)).y;
            low = std::min(low, y);
            high = std::max(high, y);
        }
    return {low, high};
}

}  // namespace

CoveringPlane FindCoveringPlane(const Matrix4& viewProj, const std::vector<Matrix4>& planes, int height) {
    // The plane that spares the most: the rows it hides times the planes lying under it (the
    // land under the field hides nothing, however many rows it covers).
    CoveringPlane best;
    long bestSpared = 0;
    std::vector<Matrix4> one(1);
    for (std::size_t i = 0; i < planes.size(); ++i) {
        const float lowest = Heights(planes[i]).first;
        const long under = std::count_if(planes.begin(), planes.end(),
                                         [&](const Matrix4& other) { return Heights(other).second < lowest; });
        if (under == 0) continue;
        one[0] = planes[i];
        const int rows = SkyStartRow(viewProj, one, height);
        if (rows == 0 || rows * under <= bestSpared) continue;
        bestSpared = rows * under;
        best = {static_cast<int>(i), rows, lowest};
    }
    return best;
}

bool LiesUnder(const Matrix4& plane, float height) { return Heights(plane).second < height; }

void SplitGroundBands(int height, int nearRows, const std::vector<RowRange>& shadowed, std::vector<GroundBand>& out) {
    out.clear();
    std::size_t next = 0;  // the first shadowed range not yet passed
    for (int row = 0; row < height;) {
        while (next < shadowed.size() && shadowed[next].end <= row) ++next;
        const bool fog = row >= nearRows;
        const bool inShadowRange = next < shadowed.size() && shadowed[next].begin <= row;
        // The band runs to the next row where either answer changes.
        int end = height;
        if (!fog) end = std::min(end, nearRows);
        if (next < shadowed.size()) end = std::min(end, inShadowRange ? shadowed[next].end : shadowed[next].begin);
        end = std::max(end, row + 1);
        if (!out.empty() && out.back().fog == fog && out.back().shadow == inShadowRange && out.back().end == row)
            out.back().end = end;
        else out.push_back({row, end, fog, inShadowRange});
        row = end;
    }
}

}  // namespace outpost::render
