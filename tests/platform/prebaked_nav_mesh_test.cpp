// Navigation meshes baked when the game is built: a level whose inputs match one byte for byte
// loads it instead of baking; an edited level bakes as ever; a damaged file is refused whole.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/navigation/nav_mesh.h"

using namespace engine;

namespace {

NavMeshBuildSettings Field(float depth) {
    NavMeshBuildSettings s;
    s.groundMin = {-12.0f, -5.0f};
    s.groundMax = {12.0f, depth};
    return s;
}

// A file for one field with one wall, whose polygon count is changed to `shownPolygons`, so a
// mesh loaded from it tells itself apart from one baked anew.
std::string OneMeshFile(const NavMesh::BakeInputs& in, int* bakedPolygons, int shownPolygons) {
    std::string file, error;
    EXPECT_TRUE(NavMesh::WritePrebaked({in}, file, &error)) << error;
    // From the front: the first line, the count, the key, ground height, cell height, the two
    // bounds, then the polygon count.
    std::size_t p = file.find('\n') + 1 + 4;
    std::uint32_t keySize = 0;
    std::memcpy(&keySize, file.data() + p, 4);
    p += 4 + keySize + 4 + 4 + 12 + 12;
    std::memcpy(bakedPolygons, file.data() + p, 4);
    std::memcpy(file.data() + p, &shownPolygons, 4);
    return file;
}

TEST(PrebakedNavMesh, MatchingInputsLoadTheBuiltMeshAndEditedOnesBakeAsEver) {
    const NavMesh::BakeInputs level{Field(31.0f), {{{0, 1, 10}, {6, 2, 1}, 15.0f}}};
    int baked = 0;
    const std::string file = OneMeshFile(level, &baked, 777);
    ASSERT_GT(baked, 0);
    std::string error;
    ASSERT_TRUE(NavMesh::AddPrebaked(file, &error)) << error;

    NavMesh same;
    ASSERT_TRUE(same.Bake(level.settings, level.obstacles));
    EXPECT_EQ(same.polygonCount(), 777) << "the same inputs load the mesh from the file";
    std::vector<Vector3> path;
    EXPECT_TRUE(same.FindPath({-5, 0, 0}, {5, 0, 20}, path)) << "and it walks";

    NavMesh edited;
    std::vector<NavMeshBox> moved = level.obstacles;
    moved[0].center.x += 0.5f;
    ASSERT_TRUE(edited.Bake(level.settings, moved));
    EXPECT_NE(edited.polygonCount(), 777) << "a moved wall is baked, not loaded";
    EXPECT_GT(edited.polygonCount(), 0);
}

TEST(PrebakedNavMesh, ADamagedFileIsRefusedWithItsReason) {
    const NavMesh::BakeInputs level{Field(33.0f), {}};
    std::string file, error;
    ASSERT_TRUE(NavMesh::WritePrebaked({level}, file, &error)) << error;
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"another file", "{\"levels\": []}", "not a file of baked navigation meshes"},
        {"cut short", file.substr(0, file.size() - 10), "is cut short"},
        {"with bytes after", file + "xx", "goes on past"},
        {"no count", file.substr(0, file.find('\n') + 2), "ends before its count"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(NavMesh::AddPrebaked(c.bytes, &why)) << c.what;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
    }
    // Nothing of a refused file was taken: the field bakes as ever.
    NavMesh mesh;
    ASSERT_TRUE(mesh.Bake(level.settings, level.obstacles));
    EXPECT_GT(mesh.polygonCount(), 0);
}

}  // namespace
