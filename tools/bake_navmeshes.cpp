// Bakes the navigation meshes of the levels a content folder ships, at build time, into one file
// the browser build loads at start (engine::NavMesh::AddPrebaked), so its first frame does not
// wait for a bake. Built for the browser's machine and run under node, so each mesh is the one
// the page would bake itself, byte for byte.
//   bake_navmeshes CONTENT_DIR OUT_FILE
#include <cstdio>
#include <string>
#include <vector>

#include <cstdlib>

#include "content/content_loader.h"
#include "content/content_registry.h"
#include "platform/navigation/nav_mesh.h"
#include "scene/scene_builder.h"
#include "session/game_session.h"
#include "scene/game_registry.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bake_navmeshes CONTENT_DIR OUT_FILE\n");
        return 2;
    }
    namespace content = outpost::content;
    namespace session = outpost::session;
    // The game as the page starts it: the content's checks bake every level, and the scene bakes
    // each level it builds, from its own placing of the buildings.
    session::SessionOptions options;
    options.contentDir = argv[1];
    options.seed = 1;
    char dataDir[] = "/tmp/bake_navmeshes_XXXXXX";
    if (!mkdtemp(dataDir)) {
        std::fprintf(stderr, "bake_navmeshes: cannot make a scratch data folder\n");
        return 1;
    }
    options.dataDir = dataDir;
    std::vector<content::ContentError> errors;
    auto game = session::GameSession::Create(options, outpost::scene::GameRows(), errors);
    if (!game) {
        for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());
        std::fprintf(stderr, "bake_navmeshes: %zu content fault(s) in %s\n", errors.size(), argv[1]);
        return 1;
    }
    std::vector<engine::NavMesh::BakeInputs> inputs = content::LevelCheckNavInputs(game->content());
    const outpost::scene::SceneContext& scene = game->scene();
    for (const content::LevelContent& level : game->content().levels) {
        engine::NavMesh::BakeInputs& in =
            inputs.emplace_back(engine::NavMesh::BakeInputs{scene.navSettings, scene.baseObstacles});
        for (const content::ObstacleContent& o : level.obstacles) in.obstacles.push_back({o.center, o.size, o.yaw});
    }
    std::string file, error;
    if (!engine::NavMesh::WritePrebaked(inputs, file, &error)) {
        std::fprintf(stderr, "bake_navmeshes: %s\n", error.c_str());
        return 1;
    }
    std::FILE* out = std::fopen(argv[2], "wb");
    if (!out || std::fwrite(file.data(), 1, file.size(), out) != file.size() || std::fclose(out) != 0) {
        std::fprintf(stderr, "bake_navmeshes: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("bake_navmeshes: %zu meshes, %zu bytes, in %s\n", inputs.size(), file.size(), argv[2]);
    return 0;
}
