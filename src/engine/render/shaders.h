#pragma once
// GLSL bodies, written once for GLSL ES 3.00 and GLSL 3.30; the window's prefix picks the dialect.
namespace pradera::shaders {

// Functions every fragment shader may call (Light, Tone), compiled ahead of its body.
extern const char* const kLighting;

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kTerrainVertex;
extern const char* const kTerrainFragment;
extern const char* const kQuadVertex;
extern const char* const kQuadFragment;
extern const char* const kSmoothVertex;
extern const char* const kSmoothFragment;

}  // namespace pradera::shaders
