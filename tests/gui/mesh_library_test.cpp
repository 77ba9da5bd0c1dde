#include "render/mesh_library.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>

namespace outpost::render {
namespace {

using engine::PrimitiveMesh;

struct Case {
    const char* name;
    PrimitiveMesh mesh;
};

const Case kShapes[] = {
    {"box", PrimitiveMesh::Box},         {"sphere", PrimitiveMesh::Sphere}, {"cylinder", PrimitiveMesh::Cylinder},
    {"capsule", PrimitiveMesh::Capsule}, {"cone", PrimitiveMesh::Cone},     {"plane", PrimitiveMesh::Plane},
};
const MeshDetail kDetailLevels[] = {MeshDetail::Full, MeshDetail::Coarse, MeshDetail::Tiny};

using Key = std::tuple<long, long, long>;
Key Weld(const MeshVertex& v) {
    auto q = [](float x) { return std::lround(x * 1e4f); };
    return {q(v.px), q(v.py), q(v.pz)};
}

// Every shape at every detail is a closed surface whose triangles face the way its normals point:
// a hole or a flipped triangle shows as a missing facet or, with back faces culled, as a gap
// through a figure's limb.
TEST(MeshLibrary, EveryShapeAtEveryDetailIsClosedAndFacesOutward) {
    for (const Case& c : kShapes)
        for (MeshDetail detail : kDetailLevels) {
            SCOPED_TRACE(std::string(c.name) + " detail " + std::to_string(static_cast<int>(detail)));
            MeshData m = BuildPrimitive(c.mesh, detail);
            // A capsule's straight middle has no height until the shader stretches it.
            for (MeshVertex& v : m.vertices) v.py += 0.5f * v.capSide;
            ASSERT_EQ(m.indices.size() % 3, 0u);
            ASSERT_FALSE(m.indices.empty());
            std::map<std::pair<Key, Key>, int> directed;
            for (std::size_t t = 0; t < m.indices.size(); t += 3) {
                const MeshVertex& a = m.vertices.at(m.indices[t]);
                const MeshVertex& b = m.vertices.at(m.indices[t + 1]);
                const MeshVertex& d = m.vertices.at(m.indices[t + 2]);
                const float e1[3] = {b.px - a.px, b.py - a.py, b.pz - a.pz};
                const float e2[3] = {d.px - a.px, d.py - a.py, d.pz - a.pz};
                const float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                                    e1[0] * e2[1] - e1[1] * e2[0]};
                const float area = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
                EXPECT_GT(area, 1e-6f) << "triangle " << t / 3 << " has no area";
                const float facing =
                    n[0] * (a.nx + b.nx + d.nx) + n[1] * (a.ny + b.ny + d.ny) + n[2] * (a.nz + b.nz + d.nz);
                EXPECT_GT(facing, 0.0f) << "triangle " << t / 3 << " faces against its normals";
                const Key k[3] = {Weld(a), Weld(b), Weld(d)};
                for (int e = 0; e < 3; ++e) ++directed[{k[e], k[(e + 1) % 3]}];
            }
            // A flat is one sheet with a face on each side, not a closed body.
            if (c.mesh == PrimitiveMesh::Plane) continue;
            for (const auto& [edge, count] : directed) {
                EXPECT_EQ(count, 1) << "an edge is used twice the same way";
                const auto back = directed.find({edge.second, edge.first});
                EXPECT_TRUE(back != directed.end() && back->second == 1) << "an edge has no neighbour: a hole";
            }
        }
}

// The coarser details exist to cost less: each has fewer vertices and triangles than the finer
// one for round shapes, and boxes and flats are the same at every detail.
TEST(MeshLibrary, CoarserDetailsCostLessForRoundShapesOnly) {
    for (const Case& c : kShapes) {
        SCOPED_TRACE(c.name);
        const MeshData full = BuildPrimitive(c.mesh, MeshDetail::Full);
        const MeshData coarse = BuildPrimitive(c.mesh, MeshDetail::Coarse);
        const MeshData tiny = BuildPrimitive(c.mesh, MeshDetail::Tiny);
        if (c.mesh == PrimitiveMesh::Box || c.mesh == PrimitiveMesh::Plane) {
            EXPECT_EQ(full.indices.size(), tiny.indices.size());
            continue;
        }
        EXPECT_LT(coarse.vertices.size(), full.vertices.size());
        EXPECT_LT(tiny.vertices.size(), coarse.vertices.size());
        EXPECT_LT(tiny.indices.size(), coarse.indices.size());
    }
}

// A capsule's upper half is tagged +1 and its lower half -1 at every detail, so the shader can
// stretch it without squashing its round ends.
TEST(MeshLibrary, CapsuleHalvesAreTaggedForStretching) {
    for (MeshDetail detail : kDetailLevels) {
        const MeshData m = BuildPrimitive(PrimitiveMesh::Capsule, detail);
        for (const MeshVertex& v : m.vertices) {
            ASSERT_TRUE(v.capSide == 1.0f || v.capSide == -1.0f);
            if (v.py > 1e-4f) {
                EXPECT_EQ(v.capSide, 1.0f);
            } else if (v.py < -1e-4f) {
                EXPECT_EQ(v.capSide, -1.0f);
            }
        }
    }
}

}  // namespace
}  // namespace outpost::render
