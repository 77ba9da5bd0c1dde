#include "render/renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/animation/particle_system.h"
#include "platform/camera/camera.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/render_model/mesh_renderer.h"
#include "platform/transform.h"
#include "platform/ui/ui.h"
#include "platform/animation/animation_system.h"
#include "platform/world.h"
#include "render/billboard_runs.h"
#include "render/font_atlas.h"
#include "render/gl.h"
#include "render/ground_bands.h"
#include "render/instanced_parts.h"
#include "render/mesh_library.h"
#include "render/particle_builder.h"
#include "render/pause_panel.h"
#include "render/pending_program.h"
#include "render/screen_notice.h"
#include "render/shaders.h"
#include "render/sky_band.h"
#include "render/stream_ring.h"
#include "render/texture_library.h"
#include "render/ui_builder.h"
#include "render/ui_runs.h"

namespace outpost::render {
namespace {

using engine::Matrix4;
using engine::Vector3;
using engine::Vector4;

// The look of the field: a warm late-afternoon sun, a cool sky fill, fog that melts the far edge
// of the field into the horizon.
const Vector3 kToLight = glm::normalize(Vector3(-0.42f, 1.0f, -0.48f));
const Vector3 kLightColor(1.0f, 0.93f, 0.8f);
const Vector3 kSkyAmbient(0.52f, 0.58f, 0.68f);
const Vector3 kGroundAmbient(0.36f, 0.33f, 0.28f);
// Sampled with one filtered tap, a 1,024 map blurs a shadow's edge as four taps on a twice as fine
// map did, for a quarter of the memory and of the shadow pass's fill.
constexpr int kShadowSize = 1024;
// A part smaller than this on screen (its bounding radius, in pixels) is drawn with the coarse shape,
// below the second with the tiny one, and below the third not at all (eyes, rings, buttons of far
// figures: less than a pixel of colour, for a whole part's vertices). Their shadows are still cast.
constexpr float kCoarseBelowPixels = 18.0f;
constexpr float kTinyBelowPixels = 14.0f;
constexpr float kHiddenBelowPixels = 1.5f;
// A caster smaller than this in the shadow map (bounding radius, in its texels) throws its shadow
// from the tiny shape: a limb's shadow is a few texels wide and softened by the filter anyway.
constexpr float kTinyShadowBelowTexels = 24.0f;
// The followed figure's colour where something hides it.
const Vector3 kSilhouetteColor(0.35f, 0.62f, 1.0f);

bool IsUnder(const engine::Transform* t, const engine::Transform* root) {
    for (; t; t = t->parent())
        if (t == root) return true;
    return false;
}

constexpr float kShadowDistance = 70.0f;  // [world units] how far from the camera shadows reach

// Per-instance data: three rows of the model matrix, colour, texture, extras (24 floats).
struct Instance {
    float row[3][4];
    float color[4];
    float tex[4];   // layer (-1 none), offset x, offset y, world tiling
    float misc[4];  // capsule stretch, unlit, view depth (sorting only), ground under the covering plane (sorting)
};
static_assert(sizeof(Instance) == 24 * sizeof(float));

struct BillboardGpu {
    float centerSize[4];
    float color[4];
    float axisShape[4];
    float params[4];
};

// The shader source with `#define name` put right after its #version line.
std::string WithDefine(const char* source, const char* name) {
    std::string s(source);
    const std::size_t eol = s.find('\n');
    s.insert(eol == std::string::npos ? s.size() : eol + 1, std::string("#define ") + name + "\n");
    return s;
}

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    float boundRadius = 0.75f;  // of the unit shape, for culling
};

// Instances of one shape, split by pass.
struct Bucket {
    // By the detail they are drawn at, then plain (colour alone) or textured.
    std::array<std::array<std::vector<Instance>, 2>, kMeshDetailCount> opaque;
    std::vector<Instance> ground;  // lit textured planes lying face up
    std::size_t groundShown = 0;   // those first in `ground` that show in the rows the covering plane hides
    std::vector<Instance> blended;
    std::vector<float> blendedDepth;
    std::vector<Instance> focus;                   // opaque parts of the followed figure, drawn after its silhouette
    std::array<std::vector<Instance>, 2> casters;  // coarse, tiny
    void Clear() {
        for (auto& lists : opaque)
            for (auto& list : lists) list.clear();
        ground.clear();
        blended.clear();
        blendedDepth.clear();
        focus.clear();
        for (auto& list : casters) list.clear();
    }
};

// Where a glowing model was at the last two observed frames.
struct Motion {
    std::uint32_t generation = 0;
    Vector3 previous{0.0f}, current{0.0f};
    std::uint64_t previousEpoch = 0, currentEpoch = 0;
};

// A view frustum as six planes (inside: dot(n, p) + d >= 0).
struct Frustum {
    std::array<Vector4, 6> planes;
    explicit Frustum(const Matrix4& m) {
        const Vector4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
        const Vector4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
        const Vector4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
        const Vector4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
        planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
        for (Vector4& p : planes) p /= glm::length(Vector3(p));
    }
    bool Sphere(Vector3 c, float r) const {
        for (const Vector4& p : planes)
            if (glm::dot(Vector3(p), c) + p.w < -r) return false;
        return true;
    }
};

// The model passes of a frame, each with its own instance buffer.
enum class Pass { Shadow, OpaquePlain, OpaqueTextured, Ground, Focus, SeeThrough };
// What a frame streams to GL, each into a buffer of its own: every pass's instances, then these.
constexpr int kBillboardStream = 6, kUiStream = 7, kStreamCount = 8;

}  // namespace

struct Renderer::Impl {
    FontAtlas font;
    // Two builds of the model shader: opaque parts never discard, so the depth test can reject
    // hidden fragments before they are shaded; see-through parts cut out their clear texels.
    // The ground has a third build with its constant normal folded in: it covers most of the screen.
    // Opaque parts without a texture (most of every figure) have a fourth that never samples one
    // (a software renderer runs both sides of a branch, so the fetch would cost them as much as a
    // textured part pays for it) and gets its colour's terms as colours from the vertices.
    // The ground is drawn in bands of rows (see ground_bands.h), each with the build that leaves out
    // what its rows cannot see: the fog below the first row that may see ground that far, the
    // shadow tap in rows no caster's shadow reaches; by GroundBuild.
    GLuint meshProgram = 0, cutoutProgram = 0, plainProgram = 0, shadowProgram = 0, skyProgram = 0,
           silhouetteProgram = 0, presentProgram = 0;
    // The effect shader's builds: one per shape, then the one for every shape (see billboard_runs.h).
    std::array<GLuint, kBillboardShapes + 1> billboardPrograms{};
    static std::size_t BillboardBuild(int shape) {
        return shape == kEveryShape ? kBillboardShapes : static_cast<std::size_t>(shape);
    }
    std::vector<int> billboardShapes;
    std::vector<BillboardRun> billboardRuns;
    std::array<GLuint, 4> groundPrograms{};
    static std::size_t GroundBuild(const GroundBand& band) { return (band.fog ? 0 : 1) + (band.shadow ? 0 : 2); }
    // The interface shader's builds, by UiShaderBuild: glyphs, plain shapes, every shape.
    std::array<GLuint, 3> uiPrograms{};
    struct UiUniforms {
        GLint screen = -1, font = -1, spread = -1;
    };
    std::array<UiUniforms, 3> uiUniforms{};
    std::vector<UiRun> uiRuns;
    // The scene's own target while it is drawn below the screen's resolution.
    float sceneScale = 1.0f;
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    int sceneTargetWidth = 0, sceneTargetHeight = 0;
    GLint presentScene = -1;
    // By detail, then shape: full up close, coarse for small parts and shadows, tiny for the smallest.
    std::array<std::array<GpuMesh, kPrimitiveCount>, kMeshDetailCount> meshesAt{};
    std::array<GpuMesh, kPrimitiveCount>& meshes = meshesAt[0];
    std::array<GpuMesh, kPrimitiveCount>& coarseMeshes = meshesAt[1];
    // Every pass's instances, the effect quads and the interface's vertices go into buffers of
    // a ring, so nothing is written where a draw may still read.
    StreamRing stream;
    GLuint instanceVbo = 0;  // the pass's buffer being drawn from
    GLuint textureArray = 0, whiteLayer = 0;
    // The texture registrations the array holds: the game registers its textures when it builds a
    // scene, which may come after the renderer starts (and again at each level), so the array is
    // made anew whenever they change, or the models would be drawn in their colour alone.
    unsigned texturesAt = 0;
    bool texturesUploaded = false;
    // The ground's textures are read from the nearest mip level alone: its soft grass shows no
    // seam between levels, and it is most of the screen, so half the texel reads count.
    GLuint groundSampler = 0;
    GLuint shadowFbo = 0, shadowTex = 0;
    GLuint emptyVao = 0;
    GLuint billboardVao = 0;
    GLuint uiVao = 0, uiIbo = 0, fontTex = 0;
    std::size_t uiIndexQuads = 0;
    FrameStats stats;
    // GL is Mesa's software rasteriser (see RastersOnTheCpu): the frame is handed over in parts.
    // With one rasterising thread, batch by batch: it then draws while this thread sets up. With
    // several, parts that small cost them more than the overlap gains (each part is shared out
    // among them), so only the scene's big passes are handed over.
    bool rastersOnTheCpu = false, flushEachBatch = false;

    std::array<Bucket, kPrimitiveCount> buckets;
    std::vector<Instance> upload;
    // What the live camera follows (the player): its parts get a silhouette where hidden.
    const engine::Transform* focusRoot = nullptr;
    std::vector<Instance> sorted;  // one shape's see-through parts, far to near
    std::vector<Billboard> billboards;
    std::vector<BillboardGpu> billboardUpload;
    std::vector<std::uint32_t> order;
    std::vector<float> billboardDepth;
    struct Streak {
        Vector3 head, step;
    };
    std::vector<Streak> streaked;  // tracers given this frame
    UiBatch ui;
    std::unordered_map<std::uint32_t, Motion> motion;
    std::uint64_t epoch = 0;
    std::unordered_map<std::string, int> layerOfName;
    std::unordered_set<std::string> warned;

    // Uniform locations.
    struct MeshUniforms {
        GLint viewProj, shadowMatrix, normalOffset, textures, shadowMap, toLight, lightColor, skyAmbient, groundAmbient,
            cameraPos, fogColor, fogRange;
    };
    MeshUniforms mu{}, cu{}, pu{};
    std::array<MeshUniforms, 4> gu{};
    GLint shadowLightViewProj = -1, skyHorizon = -1, skyZenith = -1;
    struct BillboardUniforms {
        GLint viewProj, camRight, camUp, cameraPos;
    };
    std::array<BillboardUniforms, kBillboardShapes + 1> bu{};
    GLint silhouetteViewProj = -1, silhouetteColor = -1;

    void Draw(GLenum mode, GLsizei count, GLsizei instances) {
        glDrawElementsInstanced(mode, count, GL_UNSIGNED_SHORT, nullptr, instances);
        ++stats.drawCalls;
    }

    // The shader programs handed to GL by StartShaders, compiling until Init takes them.
    struct PendingBuild {
        GLuint* into;
        PendingProgram program;
    };
    std::vector<PendingBuild> pending;
    void StartShaders();
    bool Init(const std::string& fontPath, std::string* error);
    bool SetUpTargetsAndBuffers(std::string* error);
    void UploadMeshes();
    void UploadTextures();
    void UploadFont();
    void UploadChangedGlyphs();
    static constexpr int kGlyphsAheadPerFrame = 2;
    std::uint64_t framesDrawn = 0;
    void PointInstances(GLuint vao, std::size_t firstInstance);
    int LayerOf(const engine::Material* m);
    // `pixelsAtUnitDepth`: how many pixels one world unit covers at depth 1 (picks the detail).
    // `shadowTexel`: the world size of one shadow map texel.
    void Collect(const Frustum& view, const Frustum& light, const Matrix4& viewMatrix, float pixelsAtUnitDepth,
                 float shadowTexel);
    // `again`: the pass's instances drawn a second time (into another part of the picture), not
    // counted twice. `shownOnly`: of the ground, only the planes that show where the covering plane is.
    void DrawBuckets(Pass pass, bool again = false, bool shownOnly = false);
    // Sorts the ground from the top down, the planes lying under the one that hides the most rows
    // from the bottom (the field) last; returns how many rows it hides.
    int ArrangeGround(const Matrix4& viewProj, int height);
    bool EnsureSceneTarget(int width, int height);
    void FindFocus();
    // The model matrices of this frame's ground planes (collected for the ground pass).
    const std::vector<Matrix4>& GroundPlanes();
    std::vector<Matrix4> groundPlanes;
    // The lowest and highest point of `planes` (unit planes under their model matrices).
    static void GroundHeights(const std::vector<Matrix4>& planes, float& low, float& high);
    // Where this frame's shadow casters are, and so which rows of ground their shadows may reach.
    std::vector<CasterBound> casterBounds;
    // By shape: the box around the unit shape at every detail (a caster is drawn coarse or tiny),
    // before a capsule's stretch.
    std::array<std::pair<Vector3, Vector3>, kPrimitiveCount> castBox{};
    ShadowedGroundRows shadowedRows;
    std::vector<GroundBand> groundBands;
    void ObserveMotion();
    void Render(int width, int height, const FloatingJoystick* joystick, const PausePanel* pause,
                const ScreenNotice* notice);
};

int SoftwareRasterThreads() {
    // llvmpipe takes its thread count from LP_NUM_THREADS, else one per core, and on a single
    // core it draws in the calling thread.
    const char* set = std::getenv("LP_NUM_THREADS");
    if (set && *set) return std::max(0, std::atoi(set));
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return cores > 1 ? cores : 0;
}

bool RastersOnTheCpu(std::string_view rendererName) {
    return rendererName.find("llvmpipe") != std::string_view::npos ||
           rendererName.find("softpipe") != std::string_view::npos;
}

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;
const FrameStats& Renderer::stats() const { return impl_->stats; }
void Renderer::StartShaders() { impl_->StartShaders(); }
bool Renderer::Init(const std::string& fontPath, std::string* error) { return impl_->Init(fontPath, error); }
void Renderer::ObserveMotion() { impl_->ObserveMotion(); }
void Renderer::SetSceneScale(float scale) { impl_->sceneScale = std::clamp(scale, 0.25f, 1.0f); }
void Renderer::Render(int width, int height, const FloatingJoystick* joystick, const PausePanel* pause,
                      const ScreenNotice* notice) {
    impl_->Render(width, height, joystick, pause, notice);
}

void Renderer::Impl::StartShaders() {
    if (!pending.empty()) return;
    const auto start = [this](GLuint* into, const std::string& vertex, const std::string& fragment) {
        pending.push_back({into, PendingProgram(vertex, fragment)});
    };
    start(&meshProgram, shaders::kMeshVertex, shaders::kMeshFragment);
    start(&cutoutProgram, shaders::kMeshVertex, WithDefine(shaders::kMeshFragment, "ALPHA_CUTOUT"));
    for (std::size_t k = 0; k < groundPrograms.size(); ++k) {
        std::string fragment = WithDefine(shaders::kMeshFragment, "FLAT_GROUND");
        if (k & 1) fragment = WithDefine(fragment.c_str(), "BEFORE_FOG");
        if (k & 2) fragment = WithDefine(fragment.c_str(), "IN_THE_SUN");
        start(&groundPrograms[k], WithDefine(shaders::kMeshVertex, "FLAT_GROUND"), fragment);
    }
    start(&plainProgram, WithDefine(shaders::kMeshVertex, "UNTEXTURED"),
          WithDefine(shaders::kMeshFragment, "UNTEXTURED"));
    start(&shadowProgram, shaders::kShadowVertex, shaders::kShadowFragment);
    start(&skyProgram, shaders::kSkyVertex, shaders::kSkyFragment);
    for (int shape = 0; shape <= kBillboardShapes; ++shape)
        start(&billboardPrograms[static_cast<std::size_t>(shape)], shaders::kBillboardVertex,
              shape < kBillboardShapes
                  ? WithDefine(shaders::kBillboardFragment, ("ONE_SHAPE " + std::to_string(shape)).c_str())
                  : std::string(shaders::kBillboardFragment));
    static constexpr const char* kUiDefines[] = {"GLYPHS", "PLAIN_SHAPES", nullptr};
    for (std::size_t k = 0; k < uiPrograms.size(); ++k)
        start(&uiPrograms[k], shaders::kUiVertex,
              kUiDefines[k] ? WithDefine(shaders::kUiFragment, kUiDefines[k]) : std::string(shaders::kUiFragment));
    start(&silhouetteProgram, WithDefine(shaders::kMeshVertex, "SILHOUETTE"), shaders::kSilhouetteFragment);
    start(&presentProgram, shaders::kPresentVertex, shaders::kPresentFragment);
}

bool Renderer::Impl::Init(const std::string& fontPath, std::string* error) {
    // The shaders compile while the rest is made and uploaded; their results are taken last.
    StartShaders();
    if (!font.Load(fontPath, error)) return false;
    stream.Init(kStreamCount);
    UploadMeshes();
    UploadTextures();
    UploadFont();
    if (!SetUpTargetsAndBuffers(error)) return false;
    for (PendingBuild& build : pending)
        if (!(*build.into = build.program.Take(error))) return false;
    pending.clear();

    auto loc = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
    auto meshLocations = [&loc](GLuint p) {
        return MeshUniforms{loc(p, "uViewProj"),   loc(p, "uShadowMatrix"), loc(p, "uNormalOffset"),
                            loc(p, "uTextures"),   loc(p, "uShadowMap"),    loc(p, "uToLight"),
                            loc(p, "uLightColor"), loc(p, "uSkyAmbient"),   loc(p, "uGroundAmbient"),
                            loc(p, "uCameraPos"),  loc(p, "uFogColor"),     loc(p, "uFogRange")};
    };
    mu = meshLocations(meshProgram);
    cu = meshLocations(cutoutProgram);
    for (std::size_t k = 0; k < groundPrograms.size(); ++k) gu[k] = meshLocations(groundPrograms[k]);
    pu = meshLocations(plainProgram);
    shadowLightViewProj = loc(shadowProgram, "uLightViewProj");
    skyHorizon = loc(skyProgram, "uHorizon");
    skyZenith = loc(skyProgram, "uZenith");
    for (std::size_t k = 0; k < billboardPrograms.size(); ++k) {
        const GLuint p = billboardPrograms[k];
        bu[k] = {loc(p, "uViewProj"), loc(p, "uCamRight"), loc(p, "uCamUp"), loc(p, "uCameraPos")};
    }
    for (std::size_t k = 0; k < uiPrograms.size(); ++k)
        uiUniforms[k] = {loc(uiPrograms[k], "uScreen"), loc(uiPrograms[k], "uFont"), loc(uiPrograms[k], "uFontSpread")};
    silhouetteViewProj = loc(silhouetteProgram, "uViewProj");
    silhouetteColor = loc(silhouetteProgram, "uColor");
    presentScene = loc(presentProgram, "uScene");
    const GLubyte* rendererName = glGetString(GL_RENDERER);
    rastersOnTheCpu = RastersOnTheCpu(rendererName ? reinterpret_cast<const char*>(rendererName) : "");
    flushEachBatch = rastersOnTheCpu && SoftwareRasterThreads() == 1;
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        if (error) *error = "OpenGL reported error " + std::to_string(e) + " while setting up";
        return false;
    }
    return true;
}

// The shadow map and its framebuffer, and the vertex arrays of the effects and the interface.
bool Renderer::Impl::SetUpTargetsAndBuffers(std::string* error) {
    // Shadow map: depth compared in hardware, filtered, so each tap is already a 2 x 2 blend.
    glGenTextures(1, &shadowTex);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    // 16 bits of depth: the sun's box is a few hundred units deep, so a step is well under the bias.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        if (error) *error = "the shadow map framebuffer is not complete";
        return false;
    }

    glGenVertexArrays(1, &emptyVao);

    // The effect quads' and the interface's attributes are pointed into the frame's buffer as
    // each frame writes them.
    glGenVertexArrays(1, &billboardVao);
    glBindVertexArray(billboardVao);
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribDivisor(i, 1);
    }

    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiIbo);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    for (GLuint i = 0; i < 5; ++i) glEnableVertexAttribArray(i);
    glBindVertexArray(0);
    return true;
}

void Renderer::Impl::UploadMeshes() {
    for (int k = 0; k < kMeshDetailCount * kPrimitiveCount; ++k) {
        const int i = k % kPrimitiveCount, detail = k / kPrimitiveCount;
        const MeshData data = BuildPrimitive(static_cast<engine::PrimitiveMesh>(i), static_cast<MeshDetail>(detail));
        GpuMesh& m = meshesAt[static_cast<std::size_t>(detail)][static_cast<std::size_t>(i)];
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        const GLsizei stride = sizeof(MeshVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, px)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, nx)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, u)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, capSide)));
        for (GLuint a = 4; a <= 9; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        m.indexCount = static_cast<GLsizei>(data.indices.size());
        float r = 0;
        for (const MeshVertex& v : data.vertices) r = std::max(r, std::sqrt(v.px * v.px + v.py * v.py + v.pz * v.pz));
        m.boundRadius = r;
        auto& [lo, hi] = castBox[static_cast<std::size_t>(i)];
        if (detail == 0)
            lo = hi = Vector3(data.vertices.front().px, data.vertices.front().py, data.vertices.front().pz);
        for (const MeshVertex& v : data.vertices) {
            lo = glm::min(lo, Vector3(v.px, v.py, v.pz));
            hi = glm::max(hi, Vector3(v.px, v.py, v.pz));
        }
    }
    glBindVertexArray(0);
}

void Renderer::Impl::UploadTextures() {
    const auto& lib = TextureLibrary();
    texturesAt = engine::TextureRegistrations();
    texturesUploaded = true;
    layerOfName.clear();
    if (textureArray) glDeleteTextures(1, &textureArray);
    const GLsizei layers = static_cast<GLsizei>(lib.size());
    glGenTextures(1, &textureArray);
    glBindTexture(GL_TEXTURE_2D_ARRAY, textureArray);
    // Every level comes made (TextureImage::mips): no glGenerateMipmap.
    for (GLint level = 0, size = kTextureSize; size >= 1; ++level, size /= 2) {
        glTexImage3D(GL_TEXTURE_2D_ARRAY, level, GL_RGBA8, size, size, layers, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        for (GLsizei i = 0; i < layers; ++i) {
            const TextureImage& t = lib[static_cast<std::size_t>(i)];
            const std::vector<std::uint8_t>& texels = level == 0 ? t.rgba : t.mips[static_cast<std::size_t>(level - 1)];
            glTexSubImage3D(GL_TEXTURE_2D_ARRAY, level, 0, 0, i, size, size, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                            texels.data());
        }
    }
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
    for (std::size_t i = 0; i < lib.size(); ++i) layerOfName[lib[i].name] = static_cast<int>(i);
    if (groundSampler) return;
    glGenSamplers(1, &groundSampler);
    glSamplerParameteri(groundSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glSamplerParameteri(groundSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(groundSampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(groundSampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

void Renderer::Impl::UploadFont() {
    glGenTextures(1, &fontTex);
    glBindTexture(GL_TEXTURE_2D, fontTex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.width(), font.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 font.pixels().data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// The rows of the atlas that glyphs rasterised since the last frame landed in.
void Renderer::Impl::UploadChangedGlyphs() {
    int first = 0, last = 0;
    if (!font.TakeChangedRows(first, last)) return;
    glBindTexture(GL_TEXTURE_2D, fontTex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, font.width(), last - first, GL_RED, GL_UNSIGNED_BYTE,
                    font.pixels().data() + static_cast<std::size_t>(first) * static_cast<std::size_t>(font.width()));
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

// GL 3.3 has no base instance: the instance attributes are pointed at the batch's first record.
void Renderer::Impl::PointInstances(GLuint vao, std::size_t first) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const std::size_t base = first * sizeof(Instance);
    for (GLuint a = 0; a < 6; ++a)
        glVertexAttribPointer(4 + a, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(base + a * 4 * sizeof(float)));
}

int Renderer::Impl::LayerOf(const engine::Material* m) {
    if (!m || !m->mainTexture) return -1;
    const std::string& name = m->mainTexture->name;
    if (name.empty()) return -1;
    auto it = layerOfName.find(name);
    if (it != layerOfName.end()) return it->second;
    if (warned.insert(name).second)
        engine::Log::Warning("Renderer: no texture named '" + name + "'; drawn in its colour");
    layerOfName[name] = -1;
    return -1;
}

void Renderer::Impl::Collect(const Frustum& view, const Frustum& light, const Matrix4& viewMatrix,
                             float pixelsAtUnitDepth, float shadowTexel) {
    for (Bucket& b : buckets) b.Clear();
    casterBounds.clear();
    const auto& textures = TextureLibrary();
    // One part of a scene object or of an instanced model (a projectile in flight), as seen by the
    // view and by the light.
    auto collect = [&](const PartToDraw& part, const engine::Transform* node) {
        const PartToDraw* r = &part;
        const int meshIndex = PrimitiveIndex(r->mesh);
        if (meshIndex < 0 || meshIndex >= kPrimitiveCount) return;
        Vector3 scale = r->scale;
        float stretch = 0.0f;
        if (r->mesh == engine::PrimitiveMesh::Capsule) {
            // Keep the ends round: the height beyond the width becomes the straight middle.
            const float width = std::max(std::abs(scale.x), std::abs(scale.z));
            if (width > 1e-6f && std::abs(scale.y) > width) {
                stretch = 0.5f * (std::abs(scale.y) / width - 1.0f);
                scale.y = scale.y < 0 ? -width : width;
            }
        }
        const Matrix4 model = r->node * glm::translate(Matrix4(1.0f), r->offset) * glm::mat4_cast(r->rotation) *
                              glm::scale(Matrix4(1.0f), scale);
        const Vector3 centre(model[3]);
        const float axisScale =
            std::max({glm::length(Vector3(model[0])), glm::length(Vector3(model[1])) * (1 + 2 * stretch),
                      glm::length(Vector3(model[2]))});
        const float radius = meshes[static_cast<std::size_t>(meshIndex)].boundRadius * axisScale;
        const bool inView = view.Sphere(centre, radius);
        // A plane lying flat (the ground, pads, markers) would only shade itself: it casts nothing,
        // which spares the shadow pass the field's whole area.
        const bool flat = (r->mesh == engine::PrimitiveMesh::Plane || r->mesh == engine::PrimitiveMesh::Quad) &&
                          std::abs(glm::normalize(Vector3(model[1])).y) > 0.9f;
        bool castsShadow = r->castShadows && !r->unlit && !flat && light.Sphere(centre, radius);
        if (castsShadow && !inView) {
            // Out of view, it still counts when its shadow reaches into the view: test points
            // along the line from it to where the sun throws its centre on the ground.
            const Vector3 onGround = centre - kToLight * (std::max(centre.y, 0.0f) / kToLight.y);
            castsShadow = view.Sphere(onGround, radius) || view.Sphere(0.5f * (centre + onGround), radius);
        }
        if (!inView && !castsShadow) return;

        const engine::Material* mat = r->material;
        Vector4 color(r->albedo.r, r->albedo.g, r->albedo.b, r->albedo.a);
        if (mat) color *= Vector4(mat->color.r, mat->color.g, mat->color.b, mat->color.a);
        const int layer = LayerOf(mat);
        const TextureImage* tex = layer >= 0 ? &textures[static_cast<std::size_t>(layer)] : nullptr;
        Instance inst;
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 4; ++col) inst.row[row][col] = model[col][row];
        inst.color[0] = color.x;
        inst.color[1] = color.y;
        inst.color[2] = color.z;
        inst.color[3] = color.w;
        inst.tex[0] = static_cast<float>(layer);
        inst.tex[1] = mat ? mat->mainTextureOffset.x : 0.0f;
        inst.tex[2] = mat ? mat->mainTextureOffset.y : 0.0f;
        inst.tex[3] = tex ? tex->worldTiling : 0.0f;
        inst.misc[0] = stretch;
        inst.misc[1] = r->unlit ? 1.0f : 0.0f;
        inst.misc[2] = inst.misc[3] = 0.0f;

        Bucket& b = buckets[static_cast<std::size_t>(meshIndex)];
        const bool seeThrough = color.w < 0.995f || (tex && tex->translucent);
        if (castsShadow && !seeThrough) {
            b.casters[radius < kTinyShadowBelowTexels * shadowTexel ? 1 : 0].push_back(inst);
            const auto& [lo, hi] = castBox[static_cast<std::size_t>(meshIndex)];
            casterBounds.push_back({model, lo - Vector3(0.0f, stretch, 0.0f), hi + Vector3(0.0f, stretch, 0.0f)});
        }
        if (!inView || color.w <= 0.0f) return;
        if (!seeThrough && focusRoot && node && IsUnder(node, focusRoot)) {
            b.focus.push_back(inst);
            return;
        }
        if (flat && !seeThrough && !r->unlit && layer >= 0) {
            // Drawn after everything standing on it, from the top down: the field's plane before the
            // land under it, so only the fragments that show are shaded.
            inst.misc[2] = -centre.y;
            b.ground.push_back(inst);
        } else if (seeThrough) {
            b.blended.push_back(inst);
            b.blendedDepth.push_back((viewMatrix * Vector4(centre, 1.0f)).z);
        } else {
            const float depth = -(viewMatrix * Vector4(centre, 1.0f)).z;
            inst.misc[2] = depth;
            const float pixels = depth > 0.0f ? radius * pixelsAtUnitDepth / depth : kCoarseBelowPixels;
            if (pixels < kHiddenBelowPixels) return;
            const int detail = pixels >= kCoarseBelowPixels ? 0 : (pixels >= kTinyBelowPixels ? 1 : 2);
            b.opaque[static_cast<std::size_t>(detail)][layer >= 0 ? 1 : 0].push_back(inst);
        }
    };
    for (const engine::MeshRenderer* r : engine::RenderRegistry::renderers()) {
        if (!r || !r->enabled || !r->gameObject().activeInHierarchy()) continue;
        collect(PartToDraw{r->mesh, r->transform().localToWorldMatrix(), r->offset, r->rotation, r->scale, r->albedo,
                           r->material.get(), r->castShadows, r->unlit},
                &r->transform());
    }
    ForEachInstancedPart([&](const PartToDraw& part) { collect(part, nullptr); });
}

const std::vector<Matrix4>& Renderer::Impl::GroundPlanes() {
    groundPlanes.clear();
    for (engine::PrimitiveMesh shape : {engine::PrimitiveMesh::Plane, engine::PrimitiveMesh::Quad})
        for (const Instance& inst : buckets[static_cast<std::size_t>(PrimitiveIndex(shape))].ground) {
            Matrix4 m(1.0f);
            for (int row = 0; row < 3; ++row)
                for (int col = 0; col < 4; ++col) m[col][row] = inst.row[row][col];
            groundPlanes.push_back(m);
        }
    return groundPlanes;
}

void Renderer::Impl::GroundHeights(const std::vector<Matrix4>& planes, float& low, float& high) {
    low = 1e30f;
    high = -1e30f;
    for (const Matrix4& m : planes)
        for (float x : {-0.5f, 0.5f})
            for (float z : {-0.5f, 0.5f}) {
                const float y = (m * Vector4(x, 0.0f, z, 1.0f)).y;
                low = std::min(low, y);
                high = std::max(high, y);
            }
    if (low > high) low = high = 0.0f;
}

void Renderer::Impl::FindFocus() {
    // The live virtual camera is the highest priority one in the scene, as the brain picks it.
    const engine::VirtualCamera* live = nullptr;
    for (const engine::VirtualCamera* vc : engine::VirtualCamera::all())
        if (vc && vc->gameObject().activeInHierarchy() && (!live || vc->Priority > live->Priority)) live = vc;
    focusRoot = live ? (live->follow ? live->follow.get() : live->lookAt.get()) : nullptr;
}

int Renderer::Impl::ArrangeGround(const Matrix4& viewProj, int height) {
    const std::vector<Matrix4>& planes = GroundPlanes();
    const CoveringPlane cover = FindCoveringPlane(viewProj, planes, height);
    // The planes come in the order GroundPlanes lists them.
    std::size_t k = 0;
    for (engine::PrimitiveMesh shape : {engine::PrimitiveMesh::Plane, engine::PrimitiveMesh::Quad}) {
        Bucket& b = buckets[static_cast<std::size_t>(PrimitiveIndex(shape))];
        for (Instance& inst : b.ground) {
            const bool under =
                cover.index >= 0 && k != static_cast<std::size_t>(cover.index) && LiesUnder(planes[k], cover.lowest);
            inst.misc[3] = under ? 1.0f : 0.0f;
            ++k;
        }
        std::sort(b.ground.begin(), b.ground.end(), [](const Instance& x, const Instance& y) {
            return x.misc[3] != y.misc[3] ? x.misc[3] < y.misc[3] : x.misc[2] < y.misc[2];
        });
        b.groundShown = static_cast<std::size_t>(
            std::count_if(b.ground.begin(), b.ground.end(), [](const Instance& i) { return i.misc[3] == 0.0f; }));
    }
    return cover.index >= 0 ? cover.rows : 0;
}

void Renderer::Impl::DrawBuckets(Pass pass, bool again, bool shownOnly) {
    // Every batch of the pass goes into one upload, then one call per shape and detail. Shadows
    // are drawn with the coarse or tiny shapes: their outline on the ground is all that shows.
    upload.clear();
    struct Batch {
        const GpuMesh* mesh;
        std::size_t first, count;
    };
    std::array<Batch, kMeshDetailCount * kPrimitiveCount> batches{};
    std::size_t batchCount = 0;
    auto add = [&](const GpuMesh& mesh, const std::vector<Instance>& list) {
        if (list.empty()) return;
        batches[batchCount++] = {&mesh, upload.size(), list.size()};
        upload.insert(upload.end(), list.begin(), list.end());
    };
    auto nearFirst = [](const Instance& x, const Instance& y) { return x.misc[2] < y.misc[2]; };
    for (int i = 0; i < kPrimitiveCount; ++i) {
        Bucket& b = buckets[static_cast<std::size_t>(i)];
        switch (pass) {
            case Pass::Focus:
                add(meshes[static_cast<std::size_t>(i)], b.focus);
                break;
            case Pass::Shadow:
                add(coarseMeshes[static_cast<std::size_t>(i)], b.casters[0]);
                add(meshesAt[2][static_cast<std::size_t>(i)], b.casters[1]);
                break;
            case Pass::OpaquePlain:
            case Pass::OpaqueTextured:
                // Near to far: what stands in front fills the depth buffer first, so the parts and
                // ground it hides are rejected before they are shaded.
                for (std::size_t d = 0; d < b.opaque.size(); ++d) {
                    std::vector<Instance>& list = b.opaque[d][pass == Pass::OpaqueTextured ? 1 : 0];
                    std::sort(list.begin(), list.end(), nearFirst);
                    add(meshesAt[d][static_cast<std::size_t>(i)], list);
                }
                break;
            case Pass::Ground:
                // Sorted by ArrangeGround.
                add(meshes[static_cast<std::size_t>(i)], b.ground);
                if (shownOnly && !b.ground.empty()) {
                    batches[batchCount - 1].count = b.groundShown;
                    if (b.groundShown == 0) --batchCount;
                }
                break;
            case Pass::SeeThrough:
                if (b.blended.empty()) break;
                // Far to near, so see-through parts of one shape cover each other properly.
                order.resize(b.blended.size());
                for (std::uint32_t k = 0; k < order.size(); ++k) order[k] = k;
                std::sort(order.begin(), order.end(),
                          [&](std::uint32_t x, std::uint32_t y) { return b.blendedDepth[x] < b.blendedDepth[y]; });
                sorted.clear();
                for (std::uint32_t k : order) sorted.push_back(b.blended[k]);
                add(meshes[static_cast<std::size_t>(i)], sorted);
                break;
        }
    }
    if (upload.empty()) return;
    // Drawn again, the pass's instances are already in its buffer.
    if (!again) stream.Write(static_cast<int>(pass), upload.data(), upload.size() * sizeof(Instance));
    instanceVbo = stream.buffer(static_cast<int>(pass));
    for (std::size_t k = 0; k < batchCount; ++k) {
        PointInstances(batches[k].mesh->vao, batches[k].first);
        Draw(GL_TRIANGLES, batches[k].mesh->indexCount, static_cast<GLsizei>(batches[k].count));
        // On a renderer that rasterises on the CPU, the two passes with most of the frame's
        // triangles are handed over as they are set up (batch by batch, or the plain parts as a
        // whole), so their pixels are drawn while the rest of the frame is set up.
        const bool heavy = pass == Pass::Shadow || pass == Pass::OpaquePlain;
        if (heavy && (flushEachBatch || (rastersOnTheCpu && pass == Pass::OpaquePlain && k + 1 == batchCount)))
            glFlush();
    }
    if (again) return;
    if (pass == Pass::Shadow) stats.shadowCasters += static_cast<int>(upload.size());
    else stats.instances += static_cast<int>(upload.size());
}

bool Renderer::Impl::EnsureSceneTarget(int width, int height) {
    if (sceneFbo && width == sceneTargetWidth && height == sceneTargetHeight) return true;
    if (!sceneFbo) {
        glGenFramebuffers(1, &sceneFbo);
        glGenTextures(1, &sceneColor);
        glGenRenderbuffers(1, &sceneDepth);
    }
    glBindTexture(GL_TEXTURE_2D, sceneColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    sceneTargetWidth = complete ? width : 0;
    sceneTargetHeight = complete ? height : 0;
    if (!complete && warned.insert("scene target").second)
        engine::Log::Warning("Renderer: the scaled scene's framebuffer is not complete; drawn at full resolution");
    return complete;
}

void Renderer::Impl::ObserveMotion() {
    ++epoch;
    for (const engine::MeshRenderer* r : engine::RenderRegistry::renderers()) {
        if (!r || !r->unlit || !r->enabled || !r->gameObject().activeInHierarchy()) continue;
        const engine::ObjectHandle h = r->handle();
        Motion& m = motion[h.index];
        const Vector3 p = r->transform().TransformPoint(r->offset);
        if (m.generation != h.generation || m.currentEpoch + 1 != epoch) {
            // A new object in this slot, or one that was hidden: no tail yet.
            m.generation = h.generation;
            m.previous = m.current = p;
            m.previousEpoch = 0;
        } else {
            m.previous = m.current;
            m.previousEpoch = m.currentEpoch;
            m.current = p;
        }
        m.currentEpoch = epoch;
    }
    if (motion.size() > 4096) {
        for (auto it = motion.begin(); it != motion.end();)
            it = it->second.currentEpoch + 2 < epoch ? motion.erase(it) : std::next(it);
    }
}

void Renderer::Impl::Render(int width, int height, const FloatingJoystick* joystick, const PausePanel* pause,
                            const ScreenNotice* notice) {
    stats = FrameStats{};
    stream.BeginFrame();
    focusRoot = nullptr;  // found again below, for this frame's world
    if (!texturesUploaded || engine::TextureRegistrations() != texturesAt) UploadTextures();
    // The caller's target (the window, or an off-screen picture) is restored after the shadow pass.
    GLint boundFramebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &boundFramebuffer);
    width = std::max(width, 1);
    height = std::max(height, 1);
    const engine::Camera* cam = engine::Camera::main();
    Vector3 zenith(0.42f, 0.66f, 0.9f);
    if (cam) zenith = Vector3(cam->background.r, cam->background.g, cam->background.b);
    const Vector3 horizon = glm::mix(zenith, Vector3(0.96f, 0.9f, 0.8f), 0.55f);

    // The world's pixels: the screen's, or fewer in the scene's own target, stretched over it below.
    int sceneWidth = width, sceneHeight = height;
    GLuint sceneTarget = static_cast<GLuint>(boundFramebuffer);
    if (cam && sceneScale < 0.999f) {
        const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * sceneScale)));
        const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * sceneScale)));
        if (EnsureSceneTarget(w, h)) {
            sceneWidth = w;
            sceneHeight = h;
            sceneTarget = sceneFbo;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget);
    }
    const bool scaled = sceneTarget != static_cast<GLuint>(boundFramebuffer);
    stats.sceneWidth = sceneWidth;
    stats.sceneHeight = sceneHeight;

    glViewport(0, 0, sceneWidth, sceneHeight);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(horizon.x, horizon.y, horizon.z, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glDisable(GL_BLEND);
    // The sky lies at the far plane: drawn after the opaque world, with the depth test, it shades only
    // the pixels nothing covers (on the field, hardly any).
    // `fromRow`: the rows below it are known to be covered (see SkyStartRow).
    auto drawSky = [&](int fromRow) {
        if (fromRow >= sceneHeight) return;
        if (fromRow > 0) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(0, fromRow, sceneWidth, sceneHeight - fromRow);
        }
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glUseProgram(skyProgram);
        glUniform3f(skyHorizon, horizon.x, horizon.y, horizon.z);
        glUniform3f(skyZenith, zenith.x, zenith.y, zenith.z);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDisable(GL_SCISSOR_TEST);
        ++stats.drawCalls;
    };
    if (!cam) {
        glDisable(GL_DEPTH_TEST);
        drawSky(0);
    }

    if (cam) {
        const float aspect = static_cast<float>(width) / static_cast<float>(height);
        const Matrix4 viewM = cam->ViewMatrix();
        const Matrix4 proj = cam->ProjectionMatrix(aspect);
        const Matrix4 viewProj = proj * viewM;
        const Matrix4 camWorld = glm::inverse(viewM);
        const Vector3 camPos(camWorld[3]);

        // Shadow volume: the part of the view within reach of shadows, seen from the sun. The
        // corners below the ground are pulled up to it, so the map is spent where things stand.
        const float nearClip = cam->nearClip, farClip = std::min(cam->farClip, kShadowDistance);
        const Matrix4 invVp = glm::inverse(proj * viewM);
        const Matrix4 lightView =
            glm::lookAt(Vector3(0.0f), -kToLight, std::abs(kToLight.y) > 0.99f ? engine::kForward : engine::kUp);
        Vector3 lo(1e30f), hi(-1e30f);
        for (int i = 0; i < 8; ++i) {
            Vector4 ndc((i & 1) ? 1.f : -1.f, (i & 2) ? 1.f : -1.f, (i & 4) ? 1.f : -1.f, 1.f);
            Vector4 w = invVp * ndc;
            Vector3 p = Vector3(w) / w.w;
            Vector3 dir = p - camPos;
            float len = glm::length(dir);
            if (len > 1e-4f) {
                dir /= len;
                len = std::clamp(len, nearClip, farClip);
                const float groundY = -1.0f;
                if (dir.y < -1e-3f && camPos.y > groundY) len = std::min(len, (camPos.y - groundY) / -dir.y);
                p = camPos + dir * len;
            }
            const Vector3 l(lightView * Vector4(p, 1.0f));
            lo = glm::min(lo, l);
            hi = glm::max(hi, l);
        }
        // Square texels, snapped to the texel grid so shadows do not crawl as the camera moves.
        float extent = std::max(hi.x - lo.x, hi.y - lo.y) + 2.0f;
        extent = std::ceil(extent / 4.0f) * 4.0f;
        const float texel = extent / static_cast<float>(kShadowSize);
        Vector3 mid = 0.5f * (lo + hi);
        mid.x = std::floor(mid.x / texel) * texel;
        mid.y = std::floor(mid.y / texel) * texel;
        const float casterReach = 60.0f;  // tall things outside the view still cast into it
        const Matrix4 lightProj = glm::ortho(mid.x - extent * 0.5f, mid.x + extent * 0.5f, mid.y - extent * 0.5f,
                                             mid.y + extent * 0.5f, -hi.z - casterReach, -lo.z + 1.0f);
        const Matrix4 lightViewProj = lightProj * lightView;

        FindFocus();
        const float pixelsAtUnitDepth =
            static_cast<float>(sceneHeight) /
            (2.0f * cam->TanHalfFieldOfView(static_cast<float>(width) / static_cast<float>(std::max(height, 1))));
        Collect(Frustum(viewProj), Frustum(lightViewProj), viewM, pixelsAtUnitDepth, texel);

        // Which winding faces the camera depends on the handedness of the camera's matrices.
        const GLenum viewFront = glm::determinant(viewProj) > 0.0f ? GL_CW : GL_CCW;
        const GLenum lightFront = glm::determinant(lightViewProj) > 0.0f ? GL_CW : GL_CCW;

        // 1. Shadow map.
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glViewport(0, 0, kShadowSize, kShadowSize);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(lightFront);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        glUseProgram(shadowProgram);
        glUniformMatrix4fv(shadowLightViewProj, 1, GL_FALSE, &lightViewProj[0][0]);
        DrawBuckets(Pass::Shadow);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget);
        glViewport(0, 0, sceneWidth, sceneHeight);

        // 2. Models, opaque then see-through.
        glFrontFace(viewFront);
        // World to shadow map texture space: the light's clip space moved from [-1, 1] to [0, 1].
        const Matrix4 shadowMatrix =
            glm::translate(Matrix4(1.0f), Vector3(0.5f)) * glm::scale(Matrix4(1.0f), Vector3(0.5f)) * lightViewProj;
        // Fog from 45 units out to most of the far clip, as a scale and offset of the distance.
        const float fogNear = 45.0f, fogFar = std::max(cam->farClip, 120.0f) * 0.8f;
        for (const auto& [program, u] :
             {std::pair{meshProgram, mu}, std::pair{cutoutProgram, cu}, std::pair{groundPrograms[0], gu[0]},
              std::pair{groundPrograms[1], gu[1]}, std::pair{groundPrograms[2], gu[2]},
              std::pair{groundPrograms[3], gu[3]}, std::pair{plainProgram, pu}}) {
            glUseProgram(program);
            glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, &viewProj[0][0]);
            glUniformMatrix4fv(u.shadowMatrix, 1, GL_FALSE, &shadowMatrix[0][0]);
            glUniform1f(u.normalOffset, texel * 1.5f);
            glUniform1i(u.textures, 0);
            glUniform1i(u.shadowMap, 1);
            glUniform3f(u.toLight, kToLight.x, kToLight.y, kToLight.z);
            glUniform3f(u.lightColor, kLightColor.x, kLightColor.y, kLightColor.z);
            glUniform3f(u.skyAmbient, kSkyAmbient.x, kSkyAmbient.y, kSkyAmbient.z);
            glUniform3f(u.groundAmbient, kGroundAmbient.x, kGroundAmbient.y, kGroundAmbient.z);
            glUniform3f(u.cameraPos, camPos.x, camPos.y, camPos.z);
            glUniform3f(u.fogColor, horizon.x, horizon.y, horizon.z);
            glUniform2f(u.fogRange, 1.0f / (fogFar - fogNear), -fogNear / (fogFar - fogNear));
        }
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D_ARRAY, textureArray);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        glActiveTexture(GL_TEXTURE0);
        glUseProgram(plainProgram);
        DrawBuckets(Pass::OpaquePlain);
        glUseProgram(meshProgram);
        DrawBuckets(Pass::OpaqueTextured);
        // The followed figure: first its silhouette wherever the scene drawn so far is nearer
        // (his own parts are not in the depth buffer yet, so they never hide each other), then
        // the figure itself over it where nothing hides him.
        glUseProgram(silhouetteProgram);
        glUniformMatrix4fv(silhouetteViewProj, 1, GL_FALSE, &viewProj[0][0]);
        glUniform3f(silhouetteColor, kSilhouetteColor.x, kSilhouetteColor.y, kSilhouetteColor.z);
        glDepthFunc(GL_GREATER);
        glDepthMask(GL_FALSE);
        DrawBuckets(Pass::Focus);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glUseProgram(meshProgram);
        DrawBuckets(Pass::Focus);
        // The ground last of the opaque things: what stands on it has already claimed its pixels.
        // In bands of rows: without the fog below the first row that may see ground that far,
        // without the shadow tap where no caster's shadow can fall.
        const std::vector<Matrix4>& planes = GroundPlanes();
        const int nearRows = RowsWithin(viewProj, camPos, planes, fogNear, sceneHeight);
        float groundLow = 0.0f, groundHigh = 0.0f;
        GroundHeights(planes, groundLow, groundHigh);
        // A shadow reaches past its caster's outline by the filter's texel and the lookup's offset.
        shadowedRows.Begin(viewProj, kToLight, groundLow, groundHigh, texel * 4.0f, sceneHeight);
        for (const CasterBound& caster : casterBounds) shadowedRows.Add(caster);
        SplitGroundBands(sceneHeight, nearRows, shadowedRows.Finish(), groundBands);
        // Below the rows the field hides edge to edge, the land under it is left out.
        const int coveredRows = ArrangeGround(viewProj, sceneHeight);
        glBindSampler(0, groundSampler);
        glEnable(GL_SCISSOR_TEST);
        bool drawn = false;
        for (const GroundBand& band : groundBands) {
            glUseProgram(groundPrograms[GroundBuild(band)]);
            for (const auto& [begin, end, shownOnly] :
                 {std::tuple{band.begin, std::min(band.end, coveredRows), true},
                  std::tuple{std::max(band.begin, coveredRows), band.end, false}}) {
                if (begin >= end) continue;
                glScissor(0, begin, sceneWidth, end - begin);
                DrawBuckets(Pass::Ground, drawn, shownOnly);
                drawn = true;
            }
        }
        glDisable(GL_SCISSOR_TEST);
        glBindSampler(0, 0);
        drawSky(SkyStartRow(viewProj, planes, sceneHeight));
        glEnable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glUseProgram(cutoutProgram);
        DrawBuckets(Pass::SeeThrough);

        // 3. Effects and tracers, far to near, without writing depth.
        billboards.clear();
        streaked.clear();
        // A tracer behind a glowing thing that moved since the last frame.
        auto streak = [&](Vector3 current, Vector3 previous, engine::Color albedo, const engine::Material* material) {
            const Vector3 step = current - previous;
            const float len = glm::length(step);
            // Only fast things get a tracer (a bullet covers most of a unit per frame); a jump of
            // many units is a pooled object placed anew, not a flight.
            if (len < 0.12f || len > 8.0f) return;
            // One tracer per flying thing: a bullet's glowing parts (body and head) move as one,
            // and a streak for each would draw two parallel lines wherever it does not fly
            // exactly along its own length.
            // Parts of one thing are told by a close head and the same step this frame.
            const bool shared = std::any_of(streaked.begin(), streaked.end(), [&](const Streak& o) {
                return glm::length(o.head - current) < 0.5f && glm::length(o.step - step) < 0.05f * len;
            });
            if (shared) return;
            streaked.push_back({current, step});
            Vector4 c(albedo.r, albedo.g, albedo.b, 1.0f);
            if (material) c *= Vector4(material->color.r, material->color.g, material->color.b, 1.0f);
            const Vector3 tail = current - step * (std::min(len * 3.0f, 3.0f) / len);
            billboards.push_back(Tracer(tail, current,
                                        Vector4(glm::mix(Vector3(c), Vector3(1.0f, 0.95f, 0.7f), 0.35f), 0.9f),
                                        std::clamp(0.06f + 0.02f * len, 0.08f, 0.16f)));
        };
        for (const engine::MeshRenderer* r : engine::RenderRegistry::renderers()) {
            if (!r || !r->unlit || !r->enabled || !r->gameObject().activeInHierarchy()) continue;
            auto it = motion.find(r->handle().index);
            if (it == motion.end()) continue;
            const Motion& m = it->second;
            if (m.generation != r->handle().generation || m.currentEpoch != epoch || m.previousEpoch + 1 != epoch)
                continue;
            streak(m.current, m.previous, r->albedo, r->material.get());
        }
        ForEachInstancedStreak([&](Vector3 current, Vector3 previous, const PartToDraw& part) {
            streak(current, previous, part.albedo, part.material);
        });
        for (const engine::ParticleSystem* ps : engine::World::Current().animation().particleSystems()) {
            if (!ps || !ps->gameObject().activeInHierarchy()) continue;
            BuildParticles(*ps, ps->transform().position(), ps->transform().rotation(), billboards);
        }
        if (!billboards.empty()) {
            order.resize(billboards.size());
            std::vector<float>& depth = billboardDepth;
            depth.resize(billboards.size());
            for (std::uint32_t k = 0; k < order.size(); ++k) {
                order[k] = k;
                depth[k] = (viewM * Vector4(billboards[k].center, 1.0f)).z;
            }
            std::sort(order.begin(), order.end(),
                      [&](std::uint32_t x, std::uint32_t y) { return depth[x] < depth[y]; });
            billboardUpload.clear();
            billboardShapes.clear();
            for (std::uint32_t k : order) {
                const Billboard& b = billboards[k];
                billboardShapes.push_back(static_cast<int>(b.shape));
                billboardUpload.push_back(
                    {{b.center.x, b.center.y, b.center.z, b.size},
                     {b.color.x, b.color.y, b.color.z, b.color.w},
                     {b.axis.x, b.axis.y, b.axis.z, static_cast<float>(static_cast<int>(b.shape))},
                     {static_cast<float>(static_cast<int>(b.mode)), b.rotation, b.additive, 0.0f}});
            }
            glDisable(GL_CULL_FACE);
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            const Vector3 right(camWorld[0]), up(camWorld[1]);
            glBindVertexArray(billboardVao);
            stream.Write(kBillboardStream, billboardUpload.data(), billboardUpload.size() * sizeof(BillboardGpu));
            // Each run with the build of its shape, in the quads' order.
            SplitBillboardRuns(billboardShapes, billboardRuns);
            std::array<bool, kBillboardShapes + 1> uniformsSet{};
            for (const BillboardRun& run : billboardRuns) {
                const std::size_t k = BillboardBuild(run.shape);
                glUseProgram(billboardPrograms[k]);
                if (!uniformsSet[k]) {
                    uniformsSet[k] = true;
                    glUniformMatrix4fv(bu[k].viewProj, 1, GL_FALSE, &viewProj[0][0]);
                    glUniform3f(bu[k].camRight, right.x, right.y, right.z);
                    glUniform3f(bu[k].camUp, up.x, up.y, up.z);
                    glUniform3f(bu[k].cameraPos, camPos.x, camPos.y, camPos.z);
                }
                // GL 3.3 has no base instance: the attributes are pointed at the run's first quad.
                const std::size_t base = run.first * sizeof(BillboardGpu);
                for (GLuint i = 0; i < 4; ++i)
                    glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, sizeof(BillboardGpu),
                                          reinterpret_cast<void*>(base + i * 4 * sizeof(float)));
                glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(run.count));
                ++stats.drawCalls;
            }
            stats.billboards = static_cast<int>(billboardUpload.size());
        }
        glDepthMask(GL_TRUE);
    }

    if (scaled) {
        // The scene stretched over the screen, filtered; the interface follows at full resolution.
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(boundFramebuffer));
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glUseProgram(presentProgram);
        glUniform1i(presentScene, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, sceneColor);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
    }

    // 4. The interface on top. A CPU rasteriser draws the scene while the interface is laid out.
    if (rastersOnTheCpu) glFlush();
    engine::UiRegistry::Layout(width, height);
    BuildUi(width, height, &font, pause && pause->paused() ? nullptr : joystick, ui, focusRoot);
    if (pause && pause->paused()) pause->Build(font, ui);
    else if (pause) pause->opener().Build(ui);
    if (notice) BuildScreenNotice(font, *notice, width, height, ui);
    // From the second frame on, a few glyphs no text has asked for yet join the atlas, so a panel
    // seen later finds its letters ready.
    if (framesDrawn++ > 0) font.RasteriseAhead(kGlyphsAheadPerFrame);
    UploadChangedGlyphs();
    for (const std::string& s : ui.unknownSprites)
        if (warned.insert("sprite:" + s).second)
            engine::Log::Warning("Renderer: no sprite named '" + s + "'; drawn as a rounded panel");
    if (ui.quads() > 0) {
        const std::size_t quads = static_cast<std::size_t>(ui.quads());
        glBindVertexArray(uiVao);
        if (quads > uiIndexQuads) {
            uiIndexQuads = std::max(quads, uiIndexQuads * 2);
            uiIndexQuads = std::min<std::size_t>(std::max<std::size_t>(uiIndexQuads, 256), 16383);
            std::vector<std::uint16_t> idx;
            idx.reserve(uiIndexQuads * 6);
            for (std::size_t q = 0; q < uiIndexQuads; ++q) {
                const auto b = static_cast<std::uint16_t>(q * 4);
                for (std::uint16_t o : {0, 1, 2, 0, 2, 3}) idx.push_back(static_cast<std::uint16_t>(b + o));
            }
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint16_t)),
                         idx.data(), GL_STATIC_DRAW);
        }
        const std::size_t drawn = std::min(quads, uiIndexQuads);
        stream.Write(kUiStream, ui.vertices.data(), drawn * 4 * sizeof(UiVertex));
        const struct {
            GLint size;
            std::size_t offset;
        } uiAttrs[] = {{2, offsetof(UiVertex, x)},
                       {2, offsetof(UiVertex, u)},
                       {4, offsetof(UiVertex, r)},
                       {2, offsetof(UiVertex, w)},
                       {4, offsetof(UiVertex, shape)}};
        for (GLuint i = 0; i < 5; ++i)
            glVertexAttribPointer(i, uiAttrs[i].size, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                                  reinterpret_cast<void*>(uiAttrs[i].offset));
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, fontTex);
        // Each run with the cheapest build that draws it, in the batch's order.
        SplitIntoRuns(ui, drawn, uiRuns);
        std::array<bool, 3> uniformsSet{};
        GLuint current = 0;
        for (const UiRun& run : uiRuns) {
            const auto k = static_cast<std::size_t>(run.build);
            if (uiPrograms[k] != current) {
                current = uiPrograms[k];
                glUseProgram(current);
            }
            if (!uniformsSet[k]) {
                uniformsSet[k] = true;
                const UiUniforms& u = uiUniforms[k];
                glUniform2f(u.screen, static_cast<float>(width), static_cast<float>(height));
                glUniform1i(u.font, 0);
                glUniform1f(u.spread, FontAtlas::kSpread);
            }
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.count * 6), GL_UNSIGNED_SHORT,
                           reinterpret_cast<void*>(run.first * 6 * sizeof(std::uint16_t)));
            ++stats.drawCalls;
        }
        stats.uiQuads = static_cast<int>(drawn);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    stream.EndFrame();
}

}  // namespace outpost::render
