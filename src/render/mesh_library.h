#pragma once
// The primitive shapes every model is built from, as triangle lists on the CPU. Unit sizes follow
// MeshRenderer: box 1 x 1 x 1, sphere diameter 1, cylinder/capsule/cone 1 wide and 1 tall along y,
// plane and quad 1 x 1 in x and z, all centred on the origin. Counter-clockwise faces are fronts.
#include <cstdint>
#include <vector>

#include "platform/render_model/mesh_renderer.h"

namespace outpost::render {

struct MeshVertex {
    float px, py, pz;
    float nx, ny, nz;
    float u, v;
    // Capsules only: -1 for the lower cap, +1 for the upper, 0 elsewhere. The shader pushes the caps
    // apart by the instance's stretch, so a tall capsule keeps round ends under any height.
    float capSide;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;
};

inline constexpr int kPrimitiveCount = 7;
inline int PrimitiveIndex(engine::PrimitiveMesh m) { return static_cast<int>(m); }

// Full detail for what the camera sees up close; coarse for small or far parts and for shadows;
// tiny for parts only a few pixels across. Boxes and flat shapes are the same at every detail.
enum class MeshDetail { Full, Coarse, Tiny };
inline constexpr int kMeshDetailCount = 3;

MeshData BuildPrimitive(engine::PrimitiveMesh mesh, MeshDetail detail = MeshDetail::Full);

}  // namespace outpost::render
