#include "engine/render/gl/GLShaderSources.h"

namespace engine {
namespace {

// Desktop GLSL 3.30 with nothing GLSL ES 3.00 lacks; swapping the first line is
// all a phone build needs.
const char* const kShaderPreamble = "#version 330 core\nprecision highp float;\n";

// Lighting and fog are worked out per vertex: on a software rasteriser the
// fragment stage is what costs, and the terrain is finely enough divided. Only
// the sun's shadow is looked up per fragment, so its edges stay crisp; the
// vertex stage hands the sun's share of the light apart from the rest for it.
//
// Neither stage branches on a uniform. A software rasteriser runs many vertices
// or pixels side by side and turns every `if` into masked work on both paths
// plus the bookkeeping of the mask: the light loop's early exit and the lit
// and fog switches cost the vertex stage ~40 % of its time with no local light
// at all. Selects do the same arithmetic without that cost, and the local
// lights (a muzzle flash, the bullet camera's lamp) live in a second program,
// used only while one shines: even unrolled, four light slots are a third of
// the vertex stage.
const char* const kMeshVertex = R"(
#ifndef LOCAL_LIGHTS
#define LOCAL_LIGHTS 0
#endif
#ifndef SHADOW_TAP
#define SHADOW_TAP 1
#endif
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
uniform mat4 uViewProj;
uniform vec4 uColor;
uniform int uLit;
uniform int uVertexColor;
uniform vec3 uAmbient;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform int uLightCount;
uniform vec4 uLightPosition[4];   // xyz, range
uniform vec4 uLightColor[4];
uniform vec4 uLightDirection[4];  // xyz, cosine of the half cone (-1: point)
uniform vec3 uCameraPosition;
uniform int uFogMode;             // 0 off, 1 linear, 2 exponential
uniform vec3 uFogParams;          // start, end, density
uniform mat4 uShadowViewProj;
uniform vec3 uShadowParams;       // normal offset (m), fade start, fade end (m from the camera)
// Few outputs, packed: a software rasteriser sets up every output of every
// triangle on the submitting thread; four outputs instead of six took ~7 % off
// that thread's time. The colour is multiplied into the light here rather than
// per pixel (the same picture: colours vary little across a triangle).
out vec4 vLit;                    // rgb: colour times ambient and local light; a: fog, 1 none
out vec4 vSunLit;                 // rgb: colour times the sun's share, which shadows take away; a: alpha
out vec2 vUv;
#if SHADOW_TAP
out vec4 vShadow;                 // xyz: map coordinates, w: 1 where shadows have faded out
#endif
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vec4 albedo = uColor * (uVertexColor != 0 ? aColor : vec4(1.0));
    // mat3(model) is exact for rotations and uniform scale; the small error under
    // non-uniform scale is cheaper than an inverse per vertex.
    vec3 n = normalize(mat3(model) * aNormal);
    float dist = length(world.xyz - uCameraPosition);
    vec3 light = uAmbient;
#if LOCAL_LIGHTS > 0
    for (int i = 0; i < LOCAL_LIGHTS; ++i) {
        vec3 toLight = uLightPosition[i].xyz - world.xyz;
        float d = length(toLight);
        vec3 l = toLight / max(d, 1e-4);
        float x = clamp(d / max(uLightPosition[i].w, 1e-4), 0.0, 1.0);
        float fade = (1.0 - x * x) * (1.0 - x * x);
        float c = dot(-l, uLightDirection[i].xyz);
        float cone = smoothstep(uLightDirection[i].w, mix(uLightDirection[i].w, 1.0, 0.2), c);
        fade *= uLightDirection[i].w > -1.0 ? cone : 1.0;
        fade *= i < uLightCount ? 1.0 : 0.0;
        light += uLightColor[i].rgb * max(dot(n, l), 0.0) * fade;
    }
#endif
    bool lit = uLit != 0;
    vec3 sun = lit ? uSunColor * max(dot(n, -uSunDirection), 0.0) : vec3(0.0);
    vLit.rgb = albedo.rgb * (lit ? light : vec3(1.0));
    vSunLit = vec4(albedo.rgb * sun, albedo.a);
    // Pushed off the surface along its normal, by more where the sun grazes it,
    // so a surface does not shadow itself (acne) without a large depth bias.
#if SHADOW_TAP
    float grazing = 1.0 - abs(dot(n, uSunDirection));
    vec4 s = uShadowViewProj * vec4(world.xyz + n * uShadowParams.x * (0.5 + grazing), 1.0);
    vShadow = vec4(s.xyz * 0.5 + 0.5, smoothstep(uShadowParams.y, uShadowParams.z, dist));
#endif
    float linearFog = clamp((uFogParams.y - dist) / max(uFogParams.y - uFogParams.x, 1e-3), 0.0, 1.0);
    float fog = uFogMode == 1 ? linearFog : exp(-uFogParams.z * dist);
    vLit.a = uFogMode != 0 ? fog : 1.0;
    vUv = aUv;
    gl_Position = uViewProj * world;
}
)";

// One comparing tap, filtered over 2 x 2 texels by the hardware: a soft edge
// that does not flicker as the view moves. More taps cost too much on a software
// rasteriser. The tap is always taken and the answer chosen after (see above on
// branches); an untextured material samples a 1 x 1 white texture.
const char* const kMeshFragment = R"(
#ifndef SHADOW_TAP
#define SHADOW_TAP 1
#endif
in vec4 vLit;
in vec4 vSunLit;
in vec2 vUv;
out vec4 outColor;
uniform sampler2D uTexture;
uniform vec3 uFogColor;
#if SHADOW_TAP
in vec4 vShadow;
uniform int uShadowOn;
uniform float uShadowStrength;
uniform highp sampler2DShadow uShadowMap;
float SunVisible() {
    vec3 p = vShadow.xyz;
    float lit = mix(mix(1.0, texture(uShadowMap, p), uShadowStrength), 1.0, vShadow.w);
    bool outside = any(lessThanEqual(p.xy, vec2(0.0))) || any(greaterThanEqual(p.xy, vec2(1.0))) ||
                   p.z >= 1.0;
    return uShadowOn == 0 || vShadow.w >= 1.0 || outside ? 1.0 : lit;
}
#else
float SunVisible() { return 1.0; }
#endif
void main() {
    vec4 t = texture(uTexture, vUv);
    vec3 rgb = t.rgb * (vLit.rgb + vSunLit.rgb * SunVisible());
    outColor = vec4(mix(uFogColor, rgb, vLit.a), vSunLit.a * t.a);
}
)";

// Depth from the sun only: the fragment stage writes nothing.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
uniform mat4 uViewProj;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    gl_Position = uViewProj * (model * vec4(aPosition, 1.0));
}
)";

const char* const kShadowFragment = R"(
void main() {}
)";

// The far-plane point under each corner, in homogeneous form: the triangle sits
// at w = 1, so interpolating it is exact and each pixel only divides, where
// unprojecting per pixel was a matrix product more on every pixel of sky.
const char* const kSkyVertex = R"(
uniform mat4 uInverseViewProj;  // of the camera's rotation alone: points are directions
out vec4 vFar;
void main() {
    // One triangle covering the viewport, from the vertex index alone.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vFar = uInverseViewProj * vec4(p, 1.0, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Gradient, sun disc with its glow, and clouds on a flat layer above the land,
// read from a tiling pattern of summed noise octaves (SkyClouds): one filtered
// fetch a pixel, where summing the octaves here cost a software rasteriser more
// than the whole land.
const char* const kSkyFragment = R"(
#ifndef CLOUD_PATTERN
#define CLOUD_PATTERN 1
#endif
in vec4 vFar;
out vec4 outColor;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uToSun;              // unit, toward the sun
uniform vec3 uSunColor;
uniform vec2 uSun;                // cosine of the disc radius, glow strength
uniform vec4 uCloud;              // rgb colour, cover 0..1
uniform sampler2D uClouds;        // the pattern, wrapping
uniform float uCloudScale;        // pattern repeats per unit of the cloud layer
void main() {
    vec3 dir = normalize(vFar.xyz / vFar.w);
    vec3 c = dir.y >= 0.0 ? mix(uHorizon, uTop, pow(dir.y, 0.6))
                          : mix(uHorizon, uGround, clamp(-dir.y * 4.0, 0.0, 1.0));
    float toSun = max(dot(dir, uToSun), 0.0);
    // Powers by squaring: two multiplies where pow() is a logarithm and an exponent.
    float toSun2 = toSun * toSun;
    float toSun8 = toSun2 * toSun2;
    toSun8 *= toSun8;
    float toSun64 = toSun8 * toSun8;
    toSun64 *= toSun64;
    toSun64 *= toSun64;
    // A wide haze and a tighter halo around the sun, blended toward a paler sun
    // colour rather than added, so a bright horizon does not burn out to white.
    vec3 sunTint = min(uSunColor, vec3(1.0));
    float haze = uSun.y * (0.4 * toSun8 + 0.45 * toSun64);
    c = mix(c, sunTint + (vec3(1.0) - sunTint) * 0.35, clamp(haze, 0.0, 1.0));
    // Worked out for every pixel and chosen after (see the mesh shaders on
    // branches); the layer's coordinates stay finite below the horizon.
#if CLOUD_PATTERN
    vec2 p = dir.xz / (max(dir.y, 0.0) + 0.08) * 1.6;
    float d = texture(uClouds, p * uCloudScale).r;
    float edge = mix(0.72, 0.28, uCloud.w);
    float cover = smoothstep(edge, edge + 0.22, d) * smoothstep(0.0, 0.12, dir.y);
#else
    // A haze as thick as the cover would be on average: no fetch per pixel.
    float cover = uCloud.w * 0.6 * smoothstep(0.0, 0.12, dir.y);
#endif
    cover = dir.y > 0.0 && uCloud.w > 0.0 ? cover : 0.0;
    // Lit edges toward the sun, greyer bellies away from it.
    vec3 cloud = uCloud.rgb * (0.78 + 0.22 * dir.y) + uSunColor * 0.25 * toSun8;
    c = mix(c, cloud, cover * 0.9);
    float disc = smoothstep(uSun.x - 0.00005, uSun.x + 0.00005, dot(dir, uToSun));
    c = mix(c, vec3(1.0, 0.98, 0.92) + uSunColor * 0.3, disc);
    outColor = vec4(min(c, vec3(1.0)), 1.0);
}
)";

const char* const kLineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* const kLineFragment = R"(
in vec4 vColor;
out vec4 outColor;
void main() { outColor = vColor; }
)";

const char* const kOverlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kOverlayFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 outColor;
uniform sampler2D uTexture;
void main() { outColor = texture(uTexture, vUv) * vColor; }
)";

// One triangle over the window; the scene's picture is read through its texture
// coordinates, so a smaller picture is stretched over the window on the way.
const char* const kEdgeFilterVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Smooths the edges of the finished picture. The brightness of the four diagonal
// neighbours gives the direction across which it changes; along the edge (at right
// angles to that) the picture is read twice near and twice farther out, with the
// hardware's filtering blending neighbours in each read. The wider blend is kept
// unless it brings in a brightness the neighbourhood does not have (it ran past the
// end of the edge), then the nearer one. Flat areas have no direction, so their
// reads all land on the pixel itself: no branch, and the picture stays sharp there.
const char* const kEdgeFilterFragment = R"(
in vec2 vUv;
out vec4 outColor;
uniform sampler2D uScene;
uniform vec2 uTexel;  // one pixel of the scene's picture, in texture coordinates
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    vec3 centre = texture(uScene, vUv).rgb;
    float lNW = Luma(texture(uScene, vUv + vec2(-1.0, 1.0) * uTexel).rgb);
    float lNE = Luma(texture(uScene, vUv + vec2(1.0, 1.0) * uTexel).rgb);
    float lSW = Luma(texture(uScene, vUv + vec2(-1.0, -1.0) * uTexel).rgb);
    float lSE = Luma(texture(uScene, vUv + vec2(1.0, -1.0) * uTexel).rgb);
    float lM = Luma(centre);
    float lo = min(lM, min(min(lNW, lNE), min(lSW, lSE)));
    float hi = max(lM, max(max(lNW, lNE), max(lSW, lSE)));
    vec2 dir = vec2(-((lNW + lNE) - (lSW + lSE)), (lNW + lSW) - (lNE + lSE));
    // A small floor keeps faint noise from counting as an edge, and the shorter
    // component of the direction sets how far along the edge to reach (8 pixels most).
    float floorValue = max((lNW + lNE + lSW + lSE) * (0.25 / 8.0), 1.0 / 128.0);
    float inverseShort = 1.0 / (min(abs(dir.x), abs(dir.y)) + floorValue);
    dir = clamp(dir * inverseShort, vec2(-8.0), vec2(8.0)) * uTexel;
    vec3 near = 0.5 * (texture(uScene, vUv + dir * (1.0 / 3.0 - 0.5)).rgb +
                       texture(uScene, vUv + dir * (2.0 / 3.0 - 0.5)).rgb);
    vec3 wide = near * 0.5 + 0.25 * (texture(uScene, vUv - dir * 0.5).rgb +
                                     texture(uScene, vUv + dir * 0.5).rgb);
    float lWide = Luma(wide);
    outColor = vec4(lWide < lo || lWide > hi ? near : wide, 1.0);
}
)";

}  // namespace

const char* GLShaderSources::Preamble() {
    return kShaderPreamble;
}

const GLShaderSources::Program GLShaderSources::kMesh{"mesh", kMeshVertex, kMeshFragment};
const GLShaderSources::Program GLShaderSources::kMeshUnshadowed{
    "mesh without shadows", kMeshVertex, kMeshFragment, "#define SHADOW_TAP 0\n"};
const GLShaderSources::Program GLShaderSources::kMeshLit{"mesh with lights", kMeshVertex,
                                                         kMeshFragment, "#define LOCAL_LIGHTS 4\n"};
const GLShaderSources::Program GLShaderSources::kShadow{"shadow", kShadowVertex, kShadowFragment};
const GLShaderSources::Program GLShaderSources::kSky{"sky", kSkyVertex, kSkyFragment};
const GLShaderSources::Program GLShaderSources::kSkyFlatClouds{
    "sky with flat clouds", kSkyVertex, kSkyFragment, "#define CLOUD_PATTERN 0\n"};
const GLShaderSources::Program GLShaderSources::kEdgeFilter{"edge filter", kEdgeFilterVertex,
                                                            kEdgeFilterFragment};
const GLShaderSources::Program GLShaderSources::kLine{"line", kLineVertex, kLineFragment};
const GLShaderSources::Program GLShaderSources::kOverlay{"overlay", kOverlayVertex,
                                                         kOverlayFragment};

}  // namespace engine
