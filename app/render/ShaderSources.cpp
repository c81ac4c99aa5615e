/*
 * GLSL sources for the surfaces, the sun's shadow map, the sky and plain coloured geometry. The
 * two mesh sources carry no version line: whoever compiles them puts one in front, followed by the
 * defines that pick a variant, and INSTANCED must be set in both stages or neither. Mesh colours
 * are squared into approximate linear light, lit, then brought back with a square root; the sky
 * and plain colour shaders write theirs as they are.
 */
#include "app/render/ShaderSources.h"

namespace quirandel::app::shaders {

// The macros let one main serve both variants. A matrix attribute takes one location per column,
// so iModel fills 3 to 6 and iNormal 7 to 9. Ambient and sun light are worked out per vertex: an
// upward face gets the full ambient, a wall 0.725 of it and a downward face 0.45. The texture axis
// is picked from the untransformed normal, so the picture stays fixed to a mesh that moves or
// turns. Shadow coordinates are not divided by w, so uShadowMatrix must be orthographic, and depth
// is capped at 1 to keep points beyond the far plane lit.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
#ifdef INSTANCED
// Many copies of one mesh in one draw: each copy's placement, colour and glow come with it.
layout(location = 3) in mat4 iModel;
layout(location = 7) in mat3 iNormal;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec3 iEmission;
out vec3 vEmission;
out float vAlpha;
#define uModel iModel
#define uNormal iNormal
#define uColor vec4(iColor.rgb, 1.0)
#else
uniform mat4 uModel;
uniform mat3 uNormal;
uniform vec4 uColor;
#endif
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
uniform vec3 uAmbient;
uniform vec3 uSunDir;    // the way the sunlight travels
uniform vec3 uSunColor;
uniform float uTexScale; // repeats a metre, 0 when untextured
uniform vec3 uEye;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vBase;
out vec3 vAmbient;
out vec3 vSun;
out vec2 vUv;
out vec3 vShadow;
out vec3 vFromEye;
void main() {
#ifdef INSTANCED
    vEmission = iEmission;
    vAlpha = iColor.a;
#endif
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vec3 n = normalize(uNormal * aNormal);
    vNormal = n;
    vec3 base = (uColor * aColor).rgb;
    vBase = base * base;  // to linear light
    // The sky lights from above more than the ground bounces from below.
    vAmbient = uAmbient * mix(0.45, 1.0, n.y * 0.5 + 0.5);
    vSun = uSunColor * max(dot(n, -uSunDir), 0.0);
    // The picture laid on the surface in the mesh's own metres: on the ground by x and z, on a
    // wall along it and up.
    vec3 an = abs(aNormal);
    vec2 uv = an.y > 0.7 ? aPos.xz : vec2(an.x > an.z ? aPos.z * sign(aNormal.x) : -aPos.x * sign(aNormal.z), aPos.y);
    vUv = uv * uTexScale;
    vec4 s = uShadowMatrix * world;
    vShadow = vec3(s.xy * 0.5 + 0.5, min(s.z * 0.5 + 0.5, 1.0));
    vFromEye = vWorld - uEye;
    gl_Position = uViewProj * world;
}
)";

// Full shadow keeps 35% of the sunlight. Lamp light falls with the square of the remaining range,
// so halfway out it is 0.25, and a spot softens over the outer fifth between its edge cosine and
// 1: an edge of 0.8 reaches full strength at 0.84. uPointCount must not exceed the array size of
// 4. The small minimums stop a division by zero when a lamp touches the surface or the fog range
// is empty. Fog is mixed in before the square root, so uFogColor is treated as linear here.
const char* const kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vBase;
in vec3 vAmbient;
in vec3 vSun;
in vec2 vUv;
in vec3 vShadow;
#ifdef INSTANCED
in vec3 vEmission;
in float vAlpha;
#define uEmission vEmission
#define uAlpha vAlpha
#else
uniform float uAlpha;
uniform vec3 uEmission;
#endif
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform int uPointCount;
uniform vec3 uPointPos[4];
uniform vec3 uPointColor[4];
uniform float uPointRange[4];
uniform vec3 uPointDir[4];     // a spot's axis
uniform float uPointCone[4];   // cosine of half a spot's cone; -2 for a point light
uniform vec3 uFogColor;
uniform vec2 uFogRange;
in vec3 vFromEye;
out vec4 fragColor;
void main() {
    vec3 base = vBase;
    vec3 glow = uEmission;
#ifdef TEXTURED
    vec4 t = texture(uTexture, vUv);
    base *= t.rgb * t.rgb * 1.3;
    // Only the marked parts of a picture (windows) glow; the rest of it stays dark at night.
    glow *= t.a;
#endif
#ifdef SHADOWS
    // Outside the map the border (the far plane) leaves everything in the sun.
    vec3 light = vAmbient + vSun * mix(0.35, 1.0, texture(uShadowMap, vShadow));
#else
    vec3 light = vAmbient + vSun;
#endif
#ifdef POINTS
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPos[i] - vWorld;
        float dist = length(d);
        float atten = clamp(1.0 - dist / uPointRange[i], 0.0, 1.0);
        float c = dot(-d / max(dist, 1e-4), uPointDir[i]);
        atten *= uPointCone[i] < -1.0 ? 1.0 : smoothstep(uPointCone[i], mix(uPointCone[i], 1.0, 0.2), c);
        light += uPointColor[i] * (atten * atten * max(dot(normalize(vNormal), d / max(dist, 1e-4)), 0.0));
    }
#endif
    vec3 rgb = base * light + glow * glow;
    // Per pixel: a ground quad may reach from under the rider to the draw distance.
    float fog = clamp((length(vFromEye) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
    rgb = mix(rgb, uFogColor, fog);
    fragColor = vec4(sqrt(rgb), uAlpha);
}
)";

// Position uses location 0 as in the mesh shader, so the same vertex layout works. uMatrix has to
// include the object's own placement.
const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uMatrix;
void main() { gl_Position = uMatrix * vec4(aPos, 1.0); }
)";

// Each copy's placement comes from iModel, at the same location as in the mesh shader, so uMatrix
// here goes only from world to light space.
const char* const kShadowInstancedVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 3) in mat4 iModel;
uniform mat4 uMatrix;
void main() { gl_Position = uMatrix * iModel * vec4(aPos, 1.0); }
)";

// Empty because the depth is written without it and the shadow pass needs no colour.
const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

// Makes one triangle from the vertex number alone, with corners (-1,-1), (3,-1) and (-1,3), which
// covers the whole screen without a vertex buffer. Its depth is exactly 1, the far plane, so a
// strict less-than test against a buffer cleared to 1 would reject it.
const char* const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Rebuilds the view ray of each pixel from the camera axes; uScale stretches screen coordinates to
// the field of view. The sun's disc is full within about 1.8 degrees and gone by 2.6, with a wide
// glow round it. Clouds start at h = 0.02, which keeps the division by h bounded, and they fade in
// from zero there, so no edge shows. Haze is strongest at the horizon and ends where h is 0.25 up
// or down.
const char* const kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
uniform vec2 uScale;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform int uClouds;
uniform sampler2D uCloudTexture;
uniform vec3 uFogColor;
uniform float uFogAmount;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(uForward + uRight * vNdc.x * uScale.x + uUp * vNdc.y * uScale.y);
    float h = dir.y;
    vec3 c = h > 0.0 ? mix(uHorizon, uTop, pow(clamp(h, 0.0, 1.0), 0.6))
                     : mix(uHorizon, uBottom, pow(clamp(-h, 0.0, 1.0), 0.4));
    float toSun = dot(dir, uToSun);
    c += uSunColor * (smoothstep(0.9990, 0.9995, toSun) * 2.0 + pow(max(toSun, 0.0), 60.0) * 0.25);
    if (uClouds == 1 && h > 0.02) {
        // A flat layer of cloud overhead, thinning towards the horizon.
        vec4 cloud = texture(uCloudTexture, dir.xz / h * 0.08);
        // Lit by the sky round them: white by day, a dim grey at night.
        vec3 lit = min((uHorizon + uTop) * 0.8 + uSunColor * 0.2, vec3(1.0));
        c = mix(c, cloud.rgb * lit, cloud.a * smoothstep(0.02, 0.25, h) * 0.85);
    }
    // The far city fades into the same haze the sky has near the horizon.
    c = mix(c, uFogColor, uFogAmount * (1.0 - smoothstep(0.0, 0.25, abs(h))));
    fragColor = vec4(c, 1.0);
}
)";

// There is no model matrix, so positions must already be in world space.
const char* const kColorVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// The colour goes out unlit and without fog, and its alpha matters only if blending is on.
const char* const kColorFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

}  // namespace quirandel::app::shaders
