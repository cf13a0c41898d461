#include "engine/render/shaders.h"

namespace pradera::shaders {

// The light both lit bodies and the terrain share: sun with a little wrap, ambient from the sky
// above and the ground below, a rim around outlines (so a white lamb stands out on white snow),
// then exposure and a tone curve that leaves colours below 0.6 as they are and rolls brighter
// ones off towards white instead of clipping (a sunny meadow keeps its texture). The roll-off
// is 1 - exp(-x) with the exponential's first terms, a division in place of an exp() that costs
// the software rasteriser dearly on every pixel.
const char* const kLighting = R"(
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uRim;
uniform float uExposure;
vec3 Light(vec3 albedo, vec3 n, vec3 toEye, float rimShare) {
  float d = dot(n, uLightDir);
  float diff = max(d, 0.0) * 0.85 + 0.15 * (d * 0.5 + 0.5);
  vec3 ambient = mix(uGroundAmbient, uAmbient, n.y * 0.5 + 0.5);
  float edge = 1.0 - max(dot(n, toEye), 0.0);
  float rim = edge * edge * edge * (1.0 - abs(n.y)) * rimShare;
  return albedo * (ambient + uLightColor * diff + uRim * rim);
}
vec3 Tone(vec3 c) {
  c *= uExposure;
  vec3 x = max(c - 0.6, 0.0) * 2.5;
  return min(c, vec3(0.6)) + 0.4 * (1.0 - 1.0 / (1.0 + x * (1.0 + x * (0.5 + x * (1.0 / 6.0)))));
}
)";

const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec3 uCamPos;
uniform float uFogDensity;
uniform vec2 uTiling;
#ifdef VERTEX_LIT
out vec3 vLight;
out vec3 vNormal;
out vec3 vHalf;
#elif !defined(UNLIT)
out vec3 vWorld;
out vec3 vNormal;
#endif
out vec2 vUv;
out float vFog;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
#ifdef VERTEX_LIT
  vec3 n = normalize(uNormalMat * aNormal), toEye = normalize(uCamPos - w.xyz);
  vLight = Light(vec3(1.0), n, toEye, 1.0);
  vNormal = n;
  vHalf = uLightDir + toEye;
#elif !defined(UNLIT)
  vWorld = w.xyz;
  vNormal = uNormalMat * aNormal;
#endif
  vUv = aUv * uTiling;
  float dist = length(uCamPos - w.xyz) * uFogDensity;
  vFog = clamp(1.0 - exp(-dist * dist), 0.0, 1.0);
  gl_Position = uViewProj * w;
}
)";

// One body, built in variants (the software rasteriser pays for every branch a pixel could
// take, and runs both sides of an `if`): UNLIT shows the colour as it is; VERTEX_LIT takes
// the sun, the ambient and the rim from the vertices (they change slowly over these smooth,
// low bodies, and not at all over a flat face) and only the highlight of "Bumped Specular"
// per pixel; BUMPED lights every pixel with the normal map made from the texture's
// brightness, as the textures are generated; TEXTURED multiplies the main texture.
const char* const kMeshFragment = R"(
#ifdef VERTEX_LIT
in vec3 vLight;
in vec3 vNormal;
in vec3 vHalf;
#elif !defined(UNLIT)
in vec3 vWorld;
in vec3 vNormal;
#endif
in vec2 vUv;
in float vFog;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform sampler2D uNormalMap;
uniform float uSpecular;
uniform float uBump;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
out vec4 fragColor;
// The highlight's power of 24 by multiplications: pow() costs the software rasteriser a
// logarithm and an exponential a pixel.
vec3 Highlight(vec3 n, vec3 h) {
  float s = max(dot(n, h), 0.0) * step(0.0, dot(n, uLightDir));
  s *= s;
  s *= s;
  s *= s;
  return uLightColor * uSpecular * (s * s * s);
}
void main() {
  vec4 base = uColor;
#ifdef TEXTURED
  base *= texture(uTex, vUv);
#endif
#if defined(UNLIT)
  vec3 col = base.rgb;
#elif defined(VERTEX_LIT)
  vec3 col = Tone(base.rgb * vLight + Highlight(normalize(vNormal), normalize(vHalf)));
#else
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  // Tangent frame from the screen derivatives of position and uv, which are exact on a
  // triangle, so the meshes store no tangents.
  vec3 dp1 = dFdx(vWorld), dp2 = dFdy(vWorld);
  vec2 duv1 = dFdx(vUv), duv2 = dFdy(vUv);
  vec3 dp2perp = cross(dp2, n), dp1perp = cross(n, dp1);
  vec3 tangent = dp2perp * duv1.x + dp1perp * duv2.x;
  vec3 bitangent = dp2perp * duv1.y + dp1perp * duv2.y;
  float scale = inversesqrt(max(max(dot(tangent, tangent), dot(bitangent, bitangent)), 1e-20));
  vec3 m = texture(uNormalMap, vUv).xyz * 2.0 - 1.0;
  m.xy *= uBump;
  n = normalize(mat3(tangent * scale, bitangent * scale, n) * m);
  vec3 toEye = normalize(uCamPos - vWorld);
  vec3 col = Tone(Light(base.rgb, n, toEye, 1.0) + Highlight(n, normalize(uLightDir + toEye)));
#endif
  fragColor = vec4(mix(col, uFogColor, vFog), base.a);
}
)";

// The ground is lit and fogged per vertex: its normals bend slowly and it has no highlight or
// rim, and the software rasteriser pays for every instruction on most of the screen. Its
// detail texture fades out with distance (uDetailFade: where it is gone, and one over the
// fade's length); NO_DETAIL, for ground wholly past the fade, reads the colour map alone.
const char* const kTerrainVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec3 uCamPos;
uniform float uFogDensity;
uniform vec2 uDetailFade;
out vec2 vUv;
out vec3 vLight;
out float vFog;
#ifndef NO_DETAIL
out float vDetail;
#endif
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vLight = Light(vec3(1.0), normalize(mat3(uModel) * aNormal), normalize(uCamPos - w.xyz), 0.0);
  float eye = length(uCamPos - w.xyz);
  float dist = eye * uFogDensity;
  vFog = clamp(1.0 - exp(-dist * dist), 0.0, 1.0);
#ifndef NO_DETAIL
  vDetail = clamp((uDetailFade.x - eye) * uDetailFade.y, 0.0, 1.0);
#endif
  vUv = aUv;
  gl_Position = uViewProj * w;
}
)";

// The layers come baked: the blended colour, and the texture of the four main layers as
// brightness ratios (128 of 255 is 1) weighted by their shares.
const char* const kTerrainFragment = R"(
in vec2 vUv;
in vec3 vLight;
in float vFog;
#ifndef NO_DETAIL
in float vDetail;
#endif
uniform sampler2D uColour;
uniform sampler2D uSlots;
uniform sampler2D uDetail;
uniform float uTiling;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
#ifdef NO_DETAIL
  vec3 col = Tone(texture(uColour, vUv).rgb * vLight);
#else
  vec4 detail = texture(uDetail, vUv * uTiling) * (255.0 / 128.0) - 1.0;
  float k = 1.0 + vDetail * dot(texture(uSlots, vUv), detail);
  vec3 col = Tone(texture(uColour, vUv).rgb * k * vLight);
#endif
  fragColor = vec4(mix(col, uFogColor, vFog), 1.0);
}
)";

// Screen and world quads: UI panels, icons and text, blob shadows and particles.
const char* const kQuadVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Built in variants, one per kind of quad (the software rasteriser would pay for every branch
// a pixel could take): TEXTURED texture times colour, TEXT alpha in the red channel, SPOT soft
// round spot (shadows, particles), otherwise a rounded panel with an outline.
const char* const kQuadFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform vec2 uPanelPx;
uniform float uRoundness;
out vec4 fragColor;
void main() {
#if defined(TEXTURED)
  fragColor = texture(uTex, vUv) * vColor;
#elif defined(TEXT)
  fragColor = vec4(vColor.rgb, vColor.a * texture(uTex, vUv).r);
#elif defined(SPOT)
  float r = length(vUv * 2.0 - 1.0);
  fragColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.2, 1.0, r)));
#else
  vec2 p = (vUv - 0.5) * uPanelPx;
  vec2 halfSize = 0.5 * uPanelPx;
  float radius = min(halfSize.x, halfSize.y) * uRoundness;
  vec2 q = abs(p) - halfSize + radius;
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
  float a = clamp(0.5 - d, 0.0, 1.0);
  // A thick, toy-like outline; a square backdrop over the whole screen (a dimmed overlay) has none.
  float ring = max(2.0, min(halfSize.x, halfSize.y) * 0.06);
  float edge = uRoundness > 0.0 ? clamp(0.5 - (abs(d + ring) - ring), 0.0, 1.0) : 0.0;
  fragColor = vec4(mix(vColor.rgb, vColor.rgb * 0.45, edge), vColor.a * a);
#endif
}
)";

// Edge smoothing of the drawn world, one full-screen triangle: where a pixel differs sharply
// from its right or upper neighbour (an outline, not the gentle change of a texture), blend
// it towards that neighbour. Three unfiltered reads a pixel, the target's edge clamping the
// neighbours at the border: far cheaper on a software rasteriser than multisampling, which
// doubles the cost of the frame.
const char* const kSmoothVertex = R"(
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kSmoothFragment = R"(
uniform sampler2D uScene;
uniform vec2 uTexel;
out vec4 fragColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
  vec2 uv = gl_FragCoord.xy * uTexel;
  vec3 m = texture(uScene, uv).rgb;
  vec3 e = textureOffset(uScene, uv, ivec2(1, 0)).rgb;
  vec3 n = textureOffset(uScene, uv, ivec2(0, 1)).rgb;
  float lm = Luma(m), dx = abs(Luma(e) - lm), dy = abs(Luma(n) - lm);
  // Across a vertical edge the change is along x: blend with the right neighbour.
  vec3 across = dx > dy ? e : n;
  float k = clamp((max(dx, dy) - 0.12) * 2.5, 0.0, 0.5);
  fragColor = vec4(mix(m, across, k), 1.0);
}
)";

}  // namespace pradera::shaders
