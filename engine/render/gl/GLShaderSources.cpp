#include "engine/render/gl/GLShaderSources.h"

namespace engine {
namespace {

// Desktop GLSL 3.30 with nothing GLSL ES 3.00 lacks; swapping the first line is
// all a phone build needs.
const char* const kShaderPreamble = "#version 330 core\nprecision highp float;\n";

// Lighting and fog are worked out per vertex: on a software rasteriser the
// fragment stage is what costs, and the terrain is finely enough divided.
const char* const kMeshVertex = R"(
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
out vec4 vColor;
out vec2 vUv;
out float vFog;                   // 1: no fog
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vec4 albedo = uColor;
    if (uVertexColor != 0) albedo *= aColor;
    vec3 light = vec3(1.0);
    if (uLit != 0) {
        // mat3(model) is exact for rotations and uniform scale; the small error under
        // non-uniform scale is cheaper than an inverse per vertex.
        vec3 n = normalize(mat3(model) * aNormal);
        light = uAmbient + uSunColor * max(dot(n, -uSunDirection), 0.0);
        for (int i = 0; i < 4; ++i) {
            if (i >= uLightCount) break;
            vec3 toLight = uLightPosition[i].xyz - world.xyz;
            float d = length(toLight);
            vec3 l = toLight / max(d, 1e-4);
            float x = clamp(d / uLightPosition[i].w, 0.0, 1.0);
            float fade = (1.0 - x * x) * (1.0 - x * x);
            if (uLightDirection[i].w > -1.0) {
                float c = dot(-l, uLightDirection[i].xyz);
                fade *= smoothstep(uLightDirection[i].w, mix(uLightDirection[i].w, 1.0, 0.2), c);
            }
            light += uLightColor[i].rgb * max(dot(n, l), 0.0) * fade;
        }
    }
    vColor = vec4(albedo.rgb * light, albedo.a);
    vFog = 1.0;
    if (uFogMode != 0) {
        float dist = length(world.xyz - uCameraPosition);
        vFog = uFogMode == 1 ? clamp((uFogParams.y - dist) / max(uFogParams.y - uFogParams.x, 1e-3), 0.0, 1.0)
                             : exp(-uFogParams.z * dist);
    }
    vUv = aUv;
    gl_Position = uViewProj * world;
}
)";

const char* const kMeshFragment = R"(
in vec4 vColor;
in vec2 vUv;
in float vFog;
out vec4 outColor;
uniform int uTextured;
uniform sampler2D uTexture;
uniform vec3 uFogColor;
void main() {
    vec4 c = vColor;
    if (uTextured != 0) c *= texture(uTexture, vUv);
    outColor = vec4(mix(uFogColor, c.rgb, vFog), c.a);
}
)";

const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
    // One triangle covering the viewport, from the vertex index alone.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec2 vNdc;
out vec4 outColor;
uniform mat4 uInverseViewProj;
uniform vec3 uCameraPosition;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
void main() {
    vec4 far = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
    vec3 c = dir.y >= 0.0 ? mix(uHorizon, uTop, pow(dir.y, 0.6))
                          : mix(uHorizon, uGround, clamp(-dir.y * 4.0, 0.0, 1.0));
    outColor = vec4(c, 1.0);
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

}  // namespace

const char* GLShaderSources::Preamble() {
    return kShaderPreamble;
}

const GLShaderSources::Program GLShaderSources::kMesh{"mesh", kMeshVertex, kMeshFragment};
const GLShaderSources::Program GLShaderSources::kSky{"sky", kSkyVertex, kSkyFragment};
const GLShaderSources::Program GLShaderSources::kLine{"line", kLineVertex, kLineFragment};
const GLShaderSources::Program GLShaderSources::kOverlay{"overlay", kOverlayVertex,
                                                         kOverlayFragment};

}  // namespace engine
