#include "render/mesh_library.h"

#include <cmath>

namespace outpost::render {
namespace {

constexpr float kPi = 3.14159265358979f;
// Low-poly on purpose: the look of a mobile game, and cheap on a software rasteriser, whose
// vertex stage is what a crowd of figures costs. The coarse detail serves small, far parts and
// shadows, where six sides cannot be told from twelve; the tiny one serves parts a few pixels
// across (the limbs and heads of a distant crowd), whose facets are smaller than a pixel's blur.
struct Detail {
    int sides;         // around a round shape
    int rings;         // from pole to pole of a sphere (at least 2)
    int capsuleRings;  // the same for a capsule (even, so it splits at its equator)
};
constexpr Detail kDetails[] = {{12, 8, 8}, {6, 4, 4}, {5, 3, 2}};

struct Builder {
    MeshData data;
    std::uint16_t Vertex(float x, float y, float z, float nx, float ny, float nz, float u, float v, float side = 0) {
        data.vertices.push_back({x, y, z, nx, ny, nz, u, v, side});
        return static_cast<std::uint16_t>(data.vertices.size() - 1);
    }
    void Tri(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
        data.indices.push_back(a);
        data.indices.push_back(b);
        data.indices.push_back(c);
    }
    // a-b-c-d counter-clockwise seen from the front.
    void QuadFace(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
};

MeshData Box() {
    Builder b;
    // Each face: normal, then two axes spanning it (u to the right, v up as seen from outside).
    struct Face {
        float n[3], u[3], v[3];
    };
    const Face faces[6] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const Face& f : faces) {
        std::uint16_t idx[4];
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int i = 0; i < 4; ++i) {
            const float su = corners[i][0], sv = corners[i][1];
            float p[3];
            for (int k = 0; k < 3; ++k) p[k] = 0.5f * (f.n[k] + su * f.u[k] + sv * f.v[k]);
            idx[i] = b.Vertex(p[0], p[1], p[2], f.n[0], f.n[1], f.n[2], 0.5f * (su + 1), 0.5f * (sv + 1));
        }
        b.QuadFace(idx[0], idx[1], idx[2], idx[3]);
    }
    return b.data;
}

// A latitude-longitude sphere of radius 0.5. With capsule set, the upper half is tagged +1 and the
// lower half -1, and the equator is doubled so the caps can be pushed apart. Each pole is one
// vertex with a fan of triangles around it: a ring of copies there would only add vertices and
// triangles of no area, and vertices are what a crowd costs.
MeshData Sphere(bool capsule, Detail detail) {
    Builder b;
    const int sides = detail.sides, latitudes = detail.rings;
    const int rings = capsule ? latitudes + 1 : latitudes;
    // Rows 1..rings-1 are full rings; rows 0 and `rings` are the poles.
    std::vector<std::uint16_t> grid;
    const int stride = sides + 1;
    for (int r = 1; r < rings; ++r) {
        int lat = r;
        float side = 0;
        if (capsule) {
            // Rings 0..half belong to the upper cap; the equator appears twice.
            const int half = latitudes / 2;
            if (r <= half) {
                side = 1;
            } else {
                lat = r - 1;
                side = -1;
            }
        }
        const float theta = kPi * static_cast<float>(lat) / static_cast<float>(latitudes);
        const float y = std::cos(theta), ring = std::sin(theta);
        for (int s = 0; s <= sides; ++s) {
            const float phi = 2 * kPi * static_cast<float>(s) / static_cast<float>(sides);
            const float x = ring * std::cos(phi), z = -ring * std::sin(phi);
            const float v = 1.0f - static_cast<float>(lat) / static_cast<float>(latitudes);
            grid.push_back(b.Vertex(0.5f * x, 0.5f * y, 0.5f * z, x, y, z,
                                    static_cast<float>(s) / static_cast<float>(sides), v, side));
        }
    }
    const std::uint16_t top = b.Vertex(0, 0.5f, 0, 0, 1, 0, 0.5f, 1.0f, capsule ? 1.0f : 0.0f);
    const std::uint16_t bottom = b.Vertex(0, -0.5f, 0, 0, -1, 0, 0.5f, 0.0f, capsule ? -1.0f : 0.0f);
    const int inner = rings - 1;  // full rings
    for (int s = 0; s < sides; ++s) {
        // Going down the rings and around with phi toward -z keeps the outside counter-clockwise.
        b.Tri(top, grid[s], grid[s + 1]);
        b.Tri(bottom, grid[(inner - 1) * stride + s + 1], grid[(inner - 1) * stride + s]);
    }
    for (int r = 0; r + 1 < inner; ++r)
        for (int s = 0; s < sides; ++s) {
            std::uint16_t a = grid[r * stride + s], c = grid[(r + 1) * stride + s];
            std::uint16_t d = grid[(r + 1) * stride + s + 1], e = grid[r * stride + s + 1];
            b.QuadFace(a, c, d, e);
        }
    return b.data;
}

// Cylinder (topRadius = 0.5) or cone (topRadius = 0), 1 tall, centred.
MeshData Round(float topRadius, Detail d) {
    Builder b;
    const int sides = d.sides;
    const float r0 = 0.5f, r1 = topRadius, h = 1.0f;
    // The side normal leans up by the slope of the cone.
    const float slope = (r0 - r1) / h;
    const float nlen = std::sqrt(1 + slope * slope);
    // Neighbouring side faces share their edge's vertices (the normals are smooth there anyway).
    // A cone's apex takes each face's middle normal so the shading stays smooth without a seam.
    auto side = [&](float a, float r, float y, float u, float v, float normalAngle) {
        const float cx = std::cos(normalAngle), sz = -std::sin(normalAngle);
        return b.Vertex(r * std::cos(a), y, -r * std::sin(a), cx / nlen, slope / nlen, sz / nlen, u, v);
    };
    std::vector<std::uint16_t> bottomRing;
    for (int s = 0; s <= sides; ++s) {
        const float a = 2 * kPi * static_cast<float>(s) / sides;
        bottomRing.push_back(side(a, r0, -0.5f, static_cast<float>(s) / sides, 0, a));
    }
    if (r1 > 0) {
        std::vector<std::uint16_t> topRing;
        for (int s = 0; s <= sides; ++s) {
            const float a = 2 * kPi * static_cast<float>(s) / sides;
            topRing.push_back(side(a, r1, 0.5f, static_cast<float>(s) / sides, 1, a));
        }
        for (int s = 0; s < sides; ++s) b.QuadFace(bottomRing[s], bottomRing[s + 1], topRing[s + 1], topRing[s]);
    } else {
        for (int s = 0; s < sides; ++s) {
            const float a0 = 2 * kPi * static_cast<float>(s) / sides, a1 = 2 * kPi * static_cast<float>(s + 1) / sides;
            b.Tri(bottomRing[s], bottomRing[s + 1],
                  side(a1, r1, 0.5f, static_cast<float>(s + 1) / sides, 1, 0.5f * (a0 + a1)));
        }
    }
    auto cap = [&](float y, float r, float ny) {
        std::uint16_t centre = b.Vertex(0, y, 0, 0, ny, 0, 0.5f, 0.5f);
        std::vector<std::uint16_t> ring;
        for (int s = 0; s <= sides; ++s) {
            const float a = 2 * kPi * static_cast<float>(s) / sides;
            const float x = std::cos(a), z = -std::sin(a);
            ring.push_back(b.Vertex(r * x, y, r * z, 0, ny, 0, 0.5f + 0.5f * x, 0.5f - 0.5f * z));
        }
        for (int s = 0; s < sides; ++s) {
            if (ny > 0) b.Tri(centre, ring[s], ring[s + 1]);
            else b.Tri(centre, ring[s + 1], ring[s]);
        }
    };
    cap(-0.5f, r0, -1);
    if (r1 > 0) cap(0.5f, r1, 1);
    return b.data;
}

// A flat square in x and z with a face each way, so flags and decals show from both sides.
MeshData Flat() {
    Builder b;
    for (float ny : {1.0f, -1.0f}) {
        std::uint16_t a = b.Vertex(-0.5f, 0, 0.5f, 0, ny, 0, 0, 1);
        std::uint16_t c = b.Vertex(0.5f, 0, 0.5f, 0, ny, 0, 1, 1);
        std::uint16_t d = b.Vertex(0.5f, 0, -0.5f, 0, ny, 0, 1, 0);
        std::uint16_t e = b.Vertex(-0.5f, 0, -0.5f, 0, ny, 0, 0, 0);
        if (ny > 0) b.QuadFace(e, a, c, d);
        else b.QuadFace(e, d, c, a);
    }
    return b.data;
}

}  // namespace

MeshData BuildPrimitive(engine::PrimitiveMesh mesh, MeshDetail detail) {
    using engine::PrimitiveMesh;
    const Detail d = kDetails[static_cast<int>(detail)];
    switch (mesh) {
        case PrimitiveMesh::Box:
            return Box();
        case PrimitiveMesh::Sphere:
            return Sphere(false, d);
        case PrimitiveMesh::Cylinder:
            return Round(0.5f, d);
        case PrimitiveMesh::Capsule:
            return Sphere(true, {d.sides, d.capsuleRings, d.capsuleRings});
        case PrimitiveMesh::Cone:
            return Round(0.0f, d);
        case PrimitiveMesh::Plane:
        case PrimitiveMesh::Quad:
            return Flat();
    }
    return Box();
}

}  // namespace outpost::render
