/*
 * Holds the GLSL sources as string constants, paired into programs by the names of their outs and
 * ins, so a changed varying has to change in both stages and under the same defines. The
 * silhouette's fragment stage, for one, links only with the mesh vertex stage built with
 * SILHOUETTE. Each string opens with its version line, which GLSL wants ahead of any other
 * statement, so defines for a variant belong after it. The mesh programs look up a shadow map
 * through uShadowMatrix, and the sky and present programs make their triangle from gl_VertexID
 * without any vertex attributes.
 */
#pragma once
// GLSL 3.30 sources of the renderer's programs.

namespace outpost::render::shaders {

// Models: one instance per MeshRenderer. The model matrix comes as three rows (the fourth is
// always 0 0 0 1), then colour, texture (layer, offset, world tiling) and extras (capsule stretch,
// unlit).
// Built four ways: lit parts (their sun angle, ambient, rim and fog worked out at the vertices,
// which on parts this size looks as per pixel), parts in their colour alone (UNTEXTURED: the
// colour folded into those terms here, see below), the ground (FLAT_GROUND: its two triangles span
// the field, so distance-bound terms stay per pixel) and the followed figure's silhouette
// (SILHOUETTE: the normal alone).
inline constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in float aCapSide;
layout(location = 4) in vec4 iRow0;
layout(location = 5) in vec4 iRow1;
layout(location = 6) in vec4 iRow2;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iTex;
layout(location = 9) in vec4 iMisc;

uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;  // world to shadow map texture space ([0, 1] in x, y and depth)
uniform float uNormalOffset;
uniform vec3 uToLight;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPos;
uniform vec2 uFogRange;  // scale and offset: fog = clamp(distance * x + y, 0, 1), squared
#ifdef UNTEXTURED
uniform vec3 uLightColor;
#endif

#if defined(SILHOUETTE)
out vec3 vNormal;
#elif defined(FLAT_GROUND)
out vec3 vWorld;
#elif defined(UNTEXTURED)
// With the colour known here, the lit sum below is linear in the sun's share (angle times shadow
// tap), so it comes as two colours: the shade (ambient and the rim's share in shadow) and what
// the sun adds at full strength. A pixel then adds the sun and finishes as the lit build does, to
// the same colour, but with fewer values to interpolate and no colour product of its own.
out vec3 vShade;
out vec3 vSun;
out vec2 vSunFog;  // sun angle (n . l), fog
#else
out vec3 vAmbient;
out vec3 vTerms;  // sun angle (n . l), rim, fog
#endif
#ifndef UNTEXTURED
out vec2 vUv;
flat out vec4 vColor;
flat out float vLayer;
#endif
out vec3 vShadow;
flat out float vUnlit;

void main() {
    vec3 p = aPos + vec3(0.0, aCapSide * iMisc.x, 0.0);
    mat4 model = transpose(mat4(iRow0, iRow1, iRow2, vec4(0.0, 0.0, 0.0, 1.0)));
    vec4 world = model * vec4(p, 1.0);
    // Normals through the cofactor matrix: right under non-uniform scale, no inverse needed.
    mat3 m = mat3(model);
    mat3 cof = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    float det = dot(m[0], cross(m[1], m[2]));
    vec3 n = normalize(cof * aNormal * sign(det));
#if defined(SILHOUETTE)
    vNormal = n;
#elif defined(FLAT_GROUND)
    vWorld = world.xyz;
#else
    vec3 toCamera = uCameraPos - world.xyz;
    float dist = length(toCamera);
    float fog = clamp(dist * uFogRange.x + uFogRange.y, 0.0, 1.0);
    // A touch of rim light lifts silhouettes off the ground, as mobile games like to.
    float edge = 1.0 - clamp(dot(n, toCamera) / dist, 0.0, 1.0);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    float rim = edge * edge * edge * 0.22;
#if defined(UNTEXTURED)
    vec3 albedo = iColor.rgb;
    bool unlit = iMisc.y > 0.5;
    vShade = unlit ? albedo : albedo * ambient + rim * uSkyAmbient * 0.4;
    vSun = unlit ? vec3(0.0) : albedo * uLightColor + rim * uSkyAmbient * 0.6;
    vSunFog = vec2(dot(n, uToLight), unlit ? fog * fog * 0.5 : fog * fog);
#else
    vAmbient = ambient;
    vTerms = vec3(dot(n, uToLight), rim, fog * fog);
#endif
#endif
#ifndef UNTEXTURED
    vec2 uv = aUv;
    if (iTex.w > 0.0) uv = world.xz * iTex.w;
    else if (iTex.w < 0.0) uv.x *= length(m[0]) / max(length(m[2]), 1e-4);
    vUv = uv + iTex.yz;
    vColor = iColor;
    vLayer = iTex.x;
#endif
    vUnlit = iMisc.y;
    // The sun's projection is orthographic: no divide per pixel.
    vShadow = (uShadowMatrix * vec4(world.xyz + n * uNormalOffset, 1.0)).xyz;
    gl_Position = uViewProj * world;
}
)";

// Lit models: opaque parts (no discard, so the depth test rejects hidden fragments before they
// are shaded), opaque parts in their colour alone (UNTEXTURED: no texture fetch, the colour's terms
// come as colours from the vertices), see-through parts (ALPHA_CUTOUT) and the ground (FLAT_GROUND:
// a lit plane facing up, so its normal, ambient and sun angle are constants; BEFORE_FOG for the rows
// where no ground lies far enough for fog, IN_THE_SUN for the rows no shadow can reach).
inline constexpr const char* kMeshFragment = R"(#version 330 core
#if defined(FLAT_GROUND)
in vec3 vWorld;
#elif defined(UNTEXTURED)
in vec3 vShade;
in vec3 vSun;
in vec2 vSunFog;
#else
in vec3 vAmbient;
in vec3 vTerms;
#endif
#ifndef UNTEXTURED
in vec2 vUv;
flat in vec4 vColor;
flat in float vLayer;
#endif
in vec3 vShadow;
flat in float vUnlit;

uniform sampler2DArray uTextures;
uniform sampler2DShadow uShadowMap;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec2 uFogRange;

out vec4 fragColor;

// One hardware-compared tap: the filter blends the 2 x 2 texels around the point, which softens
// the edge by a texel. Outside the map (and beyond its far plane) everything is lit.
float Shadow() {
#ifdef IN_THE_SUN
    return 1.0;
#else
    float lit = texture(uShadowMap, vShadow);
    bvec3 outside = bvec3(any(lessThanEqual(vShadow.xy, vec2(0.0))), any(greaterThanEqual(vShadow.xy, vec2(1.0))),
                          vShadow.z >= 1.0);
    return any(outside) ? 1.0 : lit;
#endif
}

// A soft shoulder above 0.8: light roofs and walls in full sun keep a trace of their shading
// instead of burning out to flat white; everything darker is left as it is.
// The curve is 0.2 (1 - exp(-over / 0.2)) for the part over 0.8, here as a ratio of polynomials
// within a fifth of a colour step of it: a software renderer spent as much on exp() as on the rest
// of the ground's lighting.
vec3 Shoulder(vec3 color) {
    vec3 over = clamp(color - 0.8, 0.0, 1.2);
    vec3 soft = over * (1.0 + 0.9071055 * over) / (1.0 + over * (3.2686386 + 5.3206441 * over));
    return min(color, 0.8) + soft;
}

void main() {
#ifdef UNTEXTURED
    vec3 color = vShade + vSun * (max(vSunFog.x, 0.0) * Shadow());
    color = vUnlit > 0.5 ? vShade : Shoulder(color);
    fragColor = vec4(mix(color, uFogColor, vSunFog.y), 1.0);
#else
    vec4 albedo = vColor;
#ifdef FLAT_GROUND
    albedo *= texture(uTextures, vec3(vUv, vLayer));
    vec3 toCamera = uCameraPos - vWorld;
    // One reciprocal square root serves the rim and the fog: a root and a division cost a software
    // renderer more than the rest of the sum on every ground pixel.
    float square = dot(toCamera, toCamera);
    float inverse = inversesqrt(square);
#ifdef BEFORE_FOG
    float fog = 0.0;  // drawn only where the whole ground lies nearer than the fog begins
#else
    float fog = clamp(square * inverse * uFogRange.x + uFogRange.y, 0.0, 1.0);
    fog *= fog;
#endif
    float edge = 1.0 - clamp(toCamera.y * inverse, 0.0, 1.0);
    float rim = edge * edge * edge * 0.22;
    float direct = max(uToLight.y, 0.0) * Shadow();
    vec3 ambient = uSkyAmbient;
#else
    if (vLayer >= 0.0) albedo *= texture(uTextures, vec3(vUv, vLayer));
#ifdef ALPHA_CUTOUT
    if (albedo.a < 0.02) discard;
#endif
    float fog = vTerms.z;
    if (vUnlit > 0.5) {
        fragColor = vec4(mix(albedo.rgb, uFogColor, fog * 0.5), albedo.a);
        return;
    }
    float rim = vTerms.y;
    float direct = max(vTerms.x, 0.0) * Shadow();
    vec3 ambient = vAmbient;
#endif
    vec3 color = albedo.rgb * (ambient + uLightColor * direct) + rim * uSkyAmbient * (0.4 + 0.6 * direct);
    color = mix(Shoulder(color), uFogColor, fog);
    fragColor = vec4(color, albedo.a);
#endif
}
)";

// Places a vertex just as kMeshVertex does: capsule stretch first, then the model matrix. The two
// have to stay in step, or shadows part from their models. The attribute locations match too, so
// the same vertex and instance layout can feed both. The mat4 constructor takes columns, hence the
// transpose: an iRow0 of (1, 0, 0, 5) then moves x by 5. With aCapSide 1 and iMisc.x 0.5 a vertex
// rises by 0.5 before scaling and rotation, while aCapSide 0 leaves it alone. uNormalOffset has no
// part here, since kMeshVertex applies it when looking the shadow up.
inline constexpr const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 3) in float aCapSide;
layout(location = 4) in vec4 iRow0;
layout(location = 5) in vec4 iRow1;
layout(location = 6) in vec4 iRow2;
layout(location = 9) in vec4 iMisc;
uniform mat4 uLightViewProj;
void main() {
    vec3 p = aPos + vec3(0.0, aCapSide * iMisc.x, 0.0);
    mat4 model = transpose(mat4(iRow0, iRow1, iRow2, vec4(0.0, 0.0, 0.0, 1.0)));
    gl_Position = uLightViewProj * (model * vec4(p, 1.0));
}
)";

// Empty because only depth is wanted: the rasteriser writes it from gl_Position without any help,
// provided depth writes are on. With no discard, every covered pixel casts a shadow, even where
// the ALPHA_CUTOUT build of kMeshFragment drops the pixel from view. Cutting holes into shadows
// would take texture coordinates, layer and colour, none of which kShadowVertex passes on, and
// would cost the early depth rejection that a stage without discard allows.
inline constexpr const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

// The sky behind everything: a vertical gradient over one full-screen triangle.
inline constexpr const char* kSkyVertex = R"(#version 330 core
out float vHeight;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vHeight = p.y * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Blends from uHorizon at the bottom of the screen to uZenith at the top, flattening out at both
// ends: a height of 0.25 gives t = 0.156, and 0.5 gives 0.5. The gradient follows the screen and
// not the camera, as no view matrix enters. kSkyVertex puts the corners at (-1, -1), (3, -1) and
// (-1, 3), so vHeight reaches 2 only outside the screen. Its depth is exactly 1, the far plane:
// with the depth test on, the sky shows over a buffer cleared to 1 only if the comparison lets
// equal values pass.
inline constexpr const char* kSkyFragment = R"(#version 330 core
in float vHeight;
uniform vec3 uHorizon;
uniform vec3 uZenith;
out vec4 fragColor;
void main() {
    float t = smoothstep(0.0, 1.0, clamp(vHeight, 0.0, 1.0));
    fragColor = vec4(mix(uHorizon, uZenith, t), 1.0);
}
)";

// The scene drawn below the screen's resolution, stretched over it (one full-screen triangle).
inline constexpr const char* kPresentVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Copies the scene's colours as they are and sets alpha to 1, because what the scene's target
// holds there is left over from blending: the billboards, for instance, write 0 for additive
// quads. How smooth the stretched picture looks is up to the filter set on uScene. In
// kPresentVertex the texture coordinates run to 2 at the far corners, which lie off the screen, so
// the visible part covers exactly 0 to 1. From 1280 pixels to 1920, each screen pixel advances two
// thirds of a texel. A single triangle also leaves no diagonal edge across the picture.
inline constexpr const char* kPresentFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
out vec4 fragColor;
void main() {
    fragColor = vec4(texture(uScene, vUv).rgb, 1.0);
}
)";

// Effects: instanced quads, premultiplied so one blend mode serves smoke (alpha) and fire (light).
inline constexpr const char* kBillboardVertex = R"(#version 330 core
layout(location = 0) in vec4 iCenterSize;
layout(location = 1) in vec4 iColor;
layout(location = 2) in vec4 iAxisShape;
layout(location = 3) in vec4 iParams;  // mode, rotation, additive
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
uniform vec3 uCameraPos;
out vec2 vUv;
out vec4 vColor;
flat out float vShape;
flat out float vAdditive;
flat out float vAspect;
void main() {
    vec2 c = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0 - 1.0;
    vUv = c;
    vColor = iColor;
    vShape = iAxisShape.w;
    vAdditive = iParams.z;
    vAspect = 1.0;
    float hs = iCenterSize.w * 0.5;
    vec3 center = iCenterSize.xyz;
    float cr = cos(iParams.y), sr = sin(iParams.y);
    vec2 rc = vec2(c.x * cr - c.y * sr, c.x * sr + c.y * cr);
    vec3 world;
    if (iParams.x < 0.5) {
        world = center + (uCamRight * rc.x + uCamUp * rc.y) * hs;
    } else if (iParams.x < 1.5) {
        vec3 n = normalize(iAxisShape.xyz);
        vec3 t = normalize(cross(n, abs(n.y) < 0.99 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0)));
        vec3 b = cross(n, t);
        world = center + (t * rc.x + b * rc.y) * hs;
    } else {
        vec3 axis = iAxisShape.xyz;
        float len = max(length(axis), 1e-4);
        vec3 d = axis / len;
        vec3 toCam = normalize(uCameraPos - center);
        vec3 side = cross(d, toCam);
        float sl = length(side);
        side = sl > 1e-4 ? side / sl : uCamRight;
        float halfLen = len * 0.5 + hs;
        vAspect = halfLen / max(hs, 1e-4);
        world = center + d * c.x * halfLen + side * c.y * hs;
    }
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Works out a coverage a from vUv, which runs from -1 to 1 across the quad, then writes
// premultiplied colour. This needs the blend factors one and one minus source alpha. At a = 0.5 a
// quad with vAdditive 0 gives half its colour plus half the background; with vAdditive 1 alpha is
// 0, so the background stays whole and the colour is added. A streak's vAspect keeps its tip
// round: at 4, capEnd is 0.75 and the last quarter is scaled back by 4. Shape numbers above 6 draw
// the plus, and a ONE_SHAPE build ignores vShape, so it must only receive quads of that shape.
inline constexpr const char* kBillboardFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
flat in float vShape;
flat in float vAdditive;
flat in float vAspect;
out vec4 fragColor;
void main() {
    float r = length(vUv);
    float a = 0.0;
    vec3 rgb = vColor.rgb;
#ifdef ONE_SHAPE
    const int shape = ONE_SHAPE;  // a build for the quads of one shape
#else
    int shape = int(vShape + 0.5);
#endif
    if (shape == 0) {            // glow
        float k = max(1.0 - r * r, 0.0);
        a = k * k;
    } else if (shape == 1) {     // puff: a soft ball lit from above
        a = smoothstep(1.0, 0.75, r);
        float light = clamp(0.75 + 0.35 * (vUv.y * 0.7 - vUv.x * 0.3) + 0.2 * (1.0 - r), 0.55, 1.15);
        rgb *= light;
    } else if (shape == 2) {     // ring
        a = smoothstep(0.78, 0.86, r) * smoothstep(1.0, 0.94, r);
        a += 0.12 * smoothstep(1.0, 0.9, r);
    } else if (shape == 3) {     // four-point sparkle
        vec2 p = abs(vUv);
        float star = max(1.0 - (p.x * 6.0 + p.y * 0.9), 0.0) + max(1.0 - (p.y * 6.0 + p.x * 0.9), 0.0);
        a = clamp(star, 0.0, 1.0) + 0.6 * max(1.0 - r * 2.2, 0.0);
    } else if (shape == 4) {     // streak: bright head at +x fading to the tail
        float along = vUv.x * 0.5 + 0.5;
        float across = abs(vUv.y);
        float capEnd = 1.0 - 1.0 / vAspect;
        float body = smoothstep(1.0, 0.3, across);
        float tip = vUv.x > capEnd ? smoothstep(1.0, 0.0, length(vec2((vUv.x - capEnd) * vAspect, vUv.y))) : 1.0;
        a = body * tip * mix(0.15, 1.0, along * along);
        rgb = mix(rgb, vec3(1.0), smoothstep(0.6, 0.0, across) * 0.6);
    } else if (shape == 5) {     // muzzle flash: a hot core with six spikes
        // |cos 3a|^8 for the angle a of the point, from cos a alone (cos 3a = 4 cos^3 a - 3 cos a): a
        // software renderer shades every effect pixel through every branch, and the trigonometry
        // cost more than the rest of the shader together.
        float c = vUv.x / max(r, 1e-6);
        float s2 = (4.0 * c * c - 3.0) * c;
        s2 *= s2;
        s2 *= s2;
        float spikes = s2 * s2;
        a = max(1.0 - r * 1.8, 0.0) + spikes * max(1.0 - r, 0.0);
        rgb = mix(rgb, vec3(1.0, 1.0, 0.9), max(1.0 - r * 2.5, 0.0));
    } else if (shape == 6) {     // filled disc
        a = smoothstep(1.0, 0.96, r);
    } else {                     // plus
        vec2 p = abs(vUv);
        float bar = max(step(p.x, 0.25) * step(p.y, 0.8), step(p.y, 0.25) * step(p.x, 0.8));
        a = bar * smoothstep(1.0, 0.8, max(p.x, p.y));
    }
    a = clamp(a, 0.0, 1.0) * vColor.a;
    if (a < 0.003) discard;
    fragColor = vec4(rgb * a, a * (1.0 - vAdditive));
}
)";

// The interface: every image and glyph of a frame in one batch.
inline constexpr const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aSize;
layout(location = 4) in vec4 aParams;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
flat out vec2 vSize;
flat out vec4 vParams;
void main() {
    vUv = aUv;
    vColor = aColor;
    vSize = aSize;
    vParams = aParams;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The followed figure where something in the world hides it: one flat colour with a little
// shading, drawn through the occluder so the player never loses himself behind a building.
inline constexpr const char* kSilhouetteFragment = R"(#version 330 core
in vec3 vNormal;
uniform vec3 uColor;
out vec4 fragColor;
void main() {
    float lit = 0.7 + 0.3 * clamp(normalize(vNormal).y * 0.5 + 0.5, 0.0, 1.0);
    fragColor = vec4(uColor * lit, 1.0);
}
)";

// The interface: every shape drawn crisply from its distance field, glyphs from the font atlas.
// Built three ways, each for the runs of quads it can draw: glyphs alone (GLYPHS), the plain shapes
// panels and buttons are made of (PLAIN_SHAPES: boxes, rounded boxes, circles, rings, pills, glows,
// no radial fill), and every shape. A software renderer evaluates every branch for each pixel, so
// the plain panels would otherwise pay for the star, heart and arrow fields too.
inline constexpr const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
flat in vec2 vSize;
flat in vec4 vParams;
uniform sampler2D uFont;
uniform float uFontSpread;
out vec4 fragColor;

float Box(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float Segment(vec2 p, vec2 a, vec2 b) {
    vec2 pa = p - a, ba = b - a;
    return length(pa - ba * clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0));
}
float Triangle(vec2 p, vec2 p0, vec2 p1, vec2 p2) {
    vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
    vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
    vec2 pq0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
    vec2 pq1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
    vec2 pq2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
    float s = sign(e0.x * e2.y - e0.y * e2.x);
    vec2 d = min(min(vec2(dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                     vec2(dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
                     vec2(dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -sqrt(d.x) * sign(d.y);
}
float Star(vec2 p, float r) {
    const vec2 k1 = vec2(0.809016994, -0.587785252);
    const vec2 k2 = vec2(-k1.x, k1.y);
    float rf = 0.45;
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0, 1);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
float Heart(vec2 p) {
    p.x = abs(p.x);
    if (p.y + p.x > 1.0) return sqrt(dot(p - vec2(0.25, 0.75), p - vec2(0.25, 0.75))) - sqrt(2.0) / 4.0;
    return sqrt(min(dot(p - vec2(0.0, 1.0), p - vec2(0.0, 1.0)),
                    dot(p - 0.5 * max(p.x + p.y, 0.0), p - 0.5 * max(p.x + p.y, 0.0)))) * sign(p.x - p.y);
}

void main() {
    int shape = int(vParams.x + 0.5);
    vec4 color = vColor;
#ifndef PLAIN_SHAPES
#ifndef GLYPHS
    if (shape == 12)
#endif
    {
        // Glyph from the distance atlas: edge at 128, kFontSpread atlas pixels per 127 steps.
        float texel = texture(uFont, vUv).r;
        float dist = (texel * 255.0 - 128.0) / (127.0 / uFontSpread) * vParams.y;
        float fillA = clamp(dist + 0.5, 0.0, 1.0);
        float outline = vParams.z;
        if (outline > 0.0) {
            float outA = clamp(dist + outline + 0.5, 0.0, 1.0);
            vec3 dark = color.rgb * 0.12;
            fragColor = vec4(mix(dark, color.rgb, fillA), color.a * outA);
        } else {
            fragColor = vec4(color.rgb, color.a * fillA);
        }
        if (fragColor.a < 0.004) discard;
        return;
    }
#endif
#ifndef GLYPHS
    // Fills clip the element; the shape's own edges stay where they are.
    int method = int(vParams.y + 0.5);
    float fill = vParams.z;
    vec2 p = (vUv - 0.5) * vSize;  // pixels from the centre, y up
    if (method == 1 && vUv.x > fill) discard;
    if (method == 2 && vUv.y > fill) discard;
#ifndef PLAIN_SHAPES
    if (method == 3) {
        float a = atan(p.x, p.y);  // 0 at the top, growing clockwise
        if (a < 0.0) a += 6.2831853;
        if (a / 6.2831853 > fill) discard;
    }
#endif
    vec2 hs = vSize * 0.5;
    float m = min(hs.x, hs.y);
    float d = 0.0;
    if (shape == 0) d = Box(p, hs, 0.0);
    else if (shape == 1) d = Box(p, hs, min(m * 0.5, 14.0));
    else if (shape == 2) d = length(p) - m;
    else if (shape == 3) { float t = max(m * 0.16, 2.0); d = abs(length(p) - (m - t * 0.5)) - t * 0.5; }
    else if (shape == 11) d = Box(p, hs, m);
    else if (shape == 13) {
        float r = length(p / hs);
        float k = max(1.0 - r * r, 0.0);
        fragColor = vec4(color.rgb, color.a * k * k);
        if (fragColor.a < 0.004) discard;
        return;
    }
#ifndef PLAIN_SHAPES
    else if (shape == 4) {
        float ang = vParams.w;
        vec2 q = vec2(p.x * cos(ang) + p.y * sin(ang), -p.x * sin(ang) + p.y * cos(ang));
        d = Triangle(q, vec2(m * 0.95, 0.0), vec2(-m * 0.7, m * 0.8), vec2(-m * 0.35, 0.0));
        d = min(d, Triangle(q, vec2(m * 0.95, 0.0), vec2(-m * 0.35, 0.0), vec2(-m * 0.7, -m * 0.8)));
    } else if (shape == 5) {
        vec2 q = p / m;
        float top = Box(q - vec2(0.0, 0.25), vec2(0.8, 0.65), 0.18);
        float bottom = Triangle(q, vec2(-0.8, 0.2), vec2(0.8, 0.2), vec2(0.0, -0.95));
        d = (min(top, bottom) - 0.02) * m;
        // A lighter inner face gives the marker some depth.
        float inner = (min(Box(q - vec2(0.0, 0.25), vec2(0.62, 0.5), 0.12),
                           Triangle(q, vec2(-0.62, 0.2), vec2(0.62, 0.2), vec2(0.0, -0.72)))) * m;
        color.rgb = mix(color.rgb * 0.72, color.rgb, clamp(0.5 - inner, 0.0, 1.0));
    }
    else if (shape == 6) d = Star(p, m);
    else if (shape == 7) d = min(Box(p, vec2(m, m * 0.32), m * 0.08), Box(p, vec2(m * 0.32, m), m * 0.08));
    else if (shape == 8) d = Heart(p / (m * 1.6) + vec2(0.0, 0.55)) * m * 1.6;
    else if (shape == 9) d = (abs(p.x) / hs.x + abs(p.y) / hs.y - 1.0) * m * 0.7;
    else if (shape == 10) d = Triangle(p, vec2(-hs.x, -hs.y), vec2(hs.x, -hs.y), vec2(0.0, hs.y));
    else if (shape == 15) {
        // A soldier's bust: a helmeted head over the shoulders.
        vec2 q = p / m;
        float head = length(q - vec2(0.0, 0.42)) - 0.34;
        float helmet = max(length(q - vec2(0.0, 0.5)) - 0.42, -(q.y - 0.46));
        float body = Box(q - vec2(0.0, -0.52), vec2(0.72, 0.42), 0.3);
        d = (min(min(head, helmet), body) - 0.02) * m;
    } else {
        d = length(p) - m;
        float inner = length(p) - m * 0.72;
        color.rgb = mix(color.rgb, color.rgb * 0.78, clamp(0.5 - abs(inner) + 1.0, 0.0, 1.0));
    }
#endif
    float alpha = clamp(0.5 - d, 0.0, 1.0);
    fragColor = vec4(color.rgb, color.a * alpha);
    if (fragColor.a < 0.004) discard;
#endif
}
)";

}  // namespace outpost::render::shaders
