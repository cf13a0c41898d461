#pragma once
// Draws a FrameScene with GLES 3.0: meshes, terrains, blob shadows, particles, then the UI.
// GPU copies of meshes, textures and icons are made on first use and dropped when their asset
// has gone unused for a while (scene changes free them).
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/frame_scene.h"
#include "engine/render/gl_api.h"
#include "engine/render/terrain_blocks.h"

namespace pradera {

class GlRenderer {
 public:
  GlRenderer(const GlApi& gl, const char* shaderPrefix);
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;
  // False with the reason when a shader does not build or the font cannot be read.
  bool Init(const std::string& fontPath, std::string& error);
  // Builds every shader program now (they are otherwise built when first drawn); for tests.
  bool CompileAllPrograms(std::string& error);
  void Draw(const FrameScene& frame);
  // The frame just drawn, RGBA rows from the top, alpha forced opaque.
  std::vector<std::uint8_t> ReadPixels(int width, int height) const;
  const FontAtlas& font() const { return font_; }
  // The context these objects lived in is gone: drop every name without deleting it (in a new
  // context the same names are other objects), so that this renderer can be thrown away.
  void ForgetGl();
  std::size_t cachedMeshes() const { return meshes_.size(); }
  // Mesh uploads so far, first ones and re-uploads of edited meshes.
  std::uint64_t meshUploads() const { return uploads_; }

 private:
  struct GpuMesh {
    std::weak_ptr<const MeshData> owner;
    std::uint64_t version = 0;
    std::size_t vertices = 0, indices = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    std::uint64_t lastUsed = 0;
  };
  struct GpuTexture {
    std::weak_ptr<const void> owner;
    GLuint id = 0;
    GLuint normal = 0;  // generated textures: the normal map made from their brightness
    int pixels = 0;     // icons: the long side they were rasterised at
    float opaqueShare = 0;  // icons: see OpaqueShare
    std::uint64_t lastUsed = 0;
  };
  struct GpuTerrain {
    std::uint64_t version = ~0ull;
    const void* terrain = nullptr;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLuint textures[3] = {0, 0, 0};  // the bake: colour, slot shares, detail
    std::vector<TerrainBlock> blocks;
    std::uint64_t lastUsed = 0;
  };
  struct QuadVertex {
    float x, y, z, u, v, r, g, b, a;
  };

  GLuint Build(const char* vs, const char* fs, std::string& error, const char* defines = "");
  const GpuMesh* MeshFor(const DrawItem& item);
  GLuint TextureFor(const std::shared_ptr<const TextureData>& t, bool withNormalMap = false);
  GLuint NormalMapFor(const std::shared_ptr<const TextureData>& t);  // after TextureFor(t, true)
  GLuint IconFor(const std::shared_ptr<const SpriteData>& s, float shownPx);
  GLuint Upload(const std::uint8_t* rgba, int w, int h, bool repeat, bool mipmaps = true);
  // Fills the bound texture's levels: the picture, then (with `mipmaps`) its smaller copies.
  void TexLevels(GLint internalFormat, GLenum format, const std::uint8_t* pixels, int w, int h, int channels,
                 bool mipmaps);
  GpuTerrain& TerrainFor(const TerrainItem& t);
  // Opaque bodies, opaque ones wholly below the ground's lowest point, see-through ones.
  enum class Layer { Opaque, UnderGround, SeeThrough };
  float GroundFloor(const FrameScene& f);  // the terrains' lowest point, infinity without any
  void SortMeshes(const FrameScene& f, const glm::mat4& viewProj, float groundFloor);  // fills order_
  void DrawMeshes(const FrameScene& f, const glm::mat4& viewProj, Layer layer);
  void DrawTerrains(const FrameScene& f, const glm::mat4& viewProj);
  void DrawWorldQuads(const FrameScene& f, const glm::mat4& viewProj);
  void DrawUi(const FrameScene& f);
  // Marks `rects` (UI pixels, see CoveredRects) as nearer than anything in the bound target's
  // depth, so the world is not shaded under them.
  void Cover(const std::vector<ScreenRect>& rects, int width, int height);
  void Quads(const std::vector<QuadVertex>& v, GLuint texture);
  // The two triangles of a screen rectangle, with its texture corners and colour.
  static void ScreenRectVertices(std::vector<QuadVertex>& v, const ScreenRect& r, float u0, float v0, float u1, float v1,
                                 Color c, float z);
  // Binds the offscreen target the world is drawn into before its edges are smoothed, made
  // for this size on first use; false (draw straight to the window) where it cannot be made.
  bool BeginWorld(int width, int height);
  void SmoothWorld();
  void FreeWorldTarget();
  void Evict();

  const GlApi& gl_;
  std::string prefix_;
  // The mesh shader's variants, one per combination of features a material uses.
  enum { kUnlit, kUnlitTextured, kLit, kLitTextured, kLitBumped, kMeshVariants };
  struct MeshProgram {
    GLuint id = 0;
    GLint model = -1, normalMat = -1, color = -1, spec = -1, bump = -1, viewProj = -1, lightDir = -1,
          lightColor = -1, ambient = -1, groundAmbient = -1, rim = -1, exposure = -1, camPos = -1, fogColor = -1,
          fogDensity = -1, tex = -1, normalMap = -1, tiling = -1;
  };
  MeshProgram meshPrograms_[kMeshVariants];
  const MeshProgram* MeshVariant(int v, std::string& error);  // nullptr when it does not build
  GLuint TerrainProgram(std::string& error);
  // The quad shader's variants: icons and pictures, text, soft spots, rounded panels.
  enum { kQuadTextured, kQuadText, kQuadSpot, kQuadPanel, kQuadVariants };
  struct QuadProgram {
    GLuint id = 0;
    GLint viewProj = -1, tex = -1, panelPx = -1, roundness = -1;
  };
  QuadProgram quadPrograms_[kQuadVariants];
  const QuadProgram* QuadVariant(int v, std::string& error);  // nullptr when it does not build
  // Makes the variant current with this projection; nullptr (reported) when it does not build.
  const QuadProgram* UseQuad(int v, const glm::mat4& viewProj);
  void ReportShaderError(const std::string& error);  // once: a broken shader would flood the log
  bool shaderErrorShown_ = false;
  GLuint terrain_ = 0, terrainFar_ = 0;  // the ground with its detail texture, and without
  GLuint quadVao_ = 0, quadVbo_ = 0, white_ = 0, flat_ = 0, fontTex_ = 0;
  FontAtlas font_;
  GLuint smooth_ = 0, smoothVao_ = 0;
  GLuint worldFbo_ = 0, worldColor_ = 0, worldDepth_ = 0;
  int worldW_ = 0, worldH_ = 0;
  bool worldTargetFailed_ = false;
  std::uint64_t frame_ = 0;
  std::uint64_t uploads_ = 0;
  std::unordered_map<const void*, GpuMesh> meshes_;
  std::unordered_map<const void*, GpuTexture> textures_;
  std::unordered_map<std::uint64_t, GpuTerrain> terrainCache_;
  struct Ordered {
    float key;  // opaque front to back, see-through back to front (negated)
    std::size_t index;
    Layer layer;
  };
  std::vector<Ordered> order_;  // draw order of the frame's meshes
  std::vector<std::pair<float, std::size_t>> blockOrder_;  // and of a terrain's blocks
};

}  // namespace pradera
