/*
 * Draws a FrameScene with OpenGL: the world into an offscreen target that is smoothed into the
 * window, then the interface straight onto the window. Draw runs the passes in a fixed order,
 * since each builds on the depth, colour and GL state left by those before it. Meshes, textures
 * and terrains get GPU copies when first needed, are stamped with frame_ at each use and are
 * dropped by Evict when idle. Init must succeed before Draw, and the renderer's context must be
 * current whenever GL is called, in the destructor too.
 */
#include "engine/render/gl_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/content_limits.h"
#include "engine/render/asset_defs.h"
#include "engine/render/driver_allocations.h"
#include "engine/render/frustum.h"
#include "engine/render/icon.h"
#include "engine/render/mip_chain.h"
#include "engine/render/texture_gen.h"
#include "engine/render/shaders.h"
#include "engine/render/terrain_bake.h"
#include "engine/render/terrain_blocks.h"
#include "engine/render/ui_cover.h"
#include "platform/terrain.h"

namespace pradera {
namespace {

// Evict runs on every 60th frame, so an idle copy goes 121 to 180 frames after its last use.
constexpr std::uint64_t kEvictAfterFrames = 120;
constexpr int kIconStep = 64;

// The detail texture of the ground fades out between these distances from the camera (world
// units; its tile is 8): further away its mip levels have evened it out, and a block wholly
// past the fade is drawn reading only the colour map.
constexpr float kDetailFadeStart = 30, kDetailFadeEnd = 50;
// Handed to BlockGrid as the block size. Blocks are culled, sorted and given a program one by one,
// so this sets how finely those choices follow the camera, against one draw call per block in
// view.
constexpr int kTerrainBlockQuads = 8;

// Eight floats in a row, 32 bytes. The mesh and terrain vertex arrays both read position, normal
// and uv at float offsets 0, 3 and 6, so a change of order here must be made in their Attrib calls
// too.
struct MeshVertex {
  float px, py, pz, nx, ny, nz, u, v;
  Vec3 Position() const { return {px, py, pz}; }
};

// A terrain block's box in the world: the box around its corners once moved.
void WorldBox(const glm::mat4& model, const TerrainBlock& b, Vec3& lo, Vec3& hi) {
  // Starting inside out lets the first corner set both ends.
  lo = Vec3(INFINITY), hi = Vec3(-INFINITY);
  for (int c = 0; c < 8; ++c) {
    // The bits of c pick the corner: c = 5 (binary 101) takes max x, min y and max z.
    const Vec3 corner(c & 1 ? b.max.x : b.min.x, c & 2 ? b.max.y : b.min.y, c & 4 ? b.max.z : b.min.z);
    const Vec3 w = Vec3(model * glm::vec4(corner, 1));
    lo = glm::min(lo, w), hi = glm::max(hi, w);
  }
}

// GL records the attribute in the bound vertex array, together with the buffer bound to
// GL_ARRAY_BUFFER at this moment, so both must be bound before the call. The offset is in bytes.
void Attrib(const GlApi& gl, GLuint index, GLint size, GLsizei stride, std::size_t offset) {
  gl.EnableVertexAttribArray(index);
  gl.VertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
}

}  // namespace

// Makes no GL call; the first GL objects come with Init.
GlRenderer::GlRenderer(const GlApi& gl, const char* shaderPrefix) : gl_(gl), prefix_(shaderPrefix) {}

// GL ignores the name 0 in its delete calls, so this also works for a renderer whose Init stopped
// half way, or one emptied by ForgetGl.
GlRenderer::~GlRenderer() {
  for (auto& [k, m] : meshes_) {
    gl_.DeleteVertexArrays(1, &m.vao);
    gl_.DeleteBuffers(1, &m.vbo);
    gl_.DeleteBuffers(1, &m.ibo);
  }
  for (auto& [k, t] : textures_) {
    gl_.DeleteTextures(1, &t.id);
    if (t.normal) gl_.DeleteTextures(1, &t.normal);
  }
  for (auto& [k, t] : terrainCache_) {
    gl_.DeleteVertexArrays(1, &t.vao);
    gl_.DeleteBuffers(1, &t.vbo);
    gl_.DeleteBuffers(1, &t.ibo);
    gl_.DeleteTextures(3, t.textures);
  }
  FreeWorldTarget();
  if (smoothVao_) gl_.DeleteVertexArrays(1, &smoothVao_);
  gl_.DeleteTextures(1, &white_);
  gl_.DeleteTextures(1, &flat_);
  gl_.DeleteTextures(1, &fontTex_);
  gl_.DeleteVertexArrays(1, &quadVao_);
  gl_.DeleteBuffers(1, &quadVbo_);
  for (GLuint p : {terrain_, terrainFar_, smooth_})
    if (p) gl_.DeleteProgram(p);
  for (const MeshProgram& p : meshPrograms_)
    if (p.id) gl_.DeleteProgram(p.id);
  for (const QuadProgram& p : quadPrograms_)
    if (p.id) gl_.DeleteProgram(p.id);
}

// Drops the names without deleting them. Once the old context is gone the same numbers may belong
// to objects of a new one, which the destructor would otherwise delete.
void GlRenderer::ForgetGl() {
  meshes_.clear();
  textures_.clear();
  terrainCache_.clear();
  for (MeshProgram& p : meshPrograms_) p = {};
  for (QuadProgram& p : quadPrograms_) p = {};
  terrain_ = terrainFar_ = smooth_ = smoothVao_ = 0;
  quadVao_ = quadVbo_ = white_ = flat_ = fontTex_ = 0;
  worldFbo_ = worldColor_ = worldDepth_ = 0;
  worldW_ = worldH_ = 0;
}

// Compiles and links one program; returns 0 with `error` set on failure, having deleted what it
// made. The caller owns the returned program.
GLuint GlRenderer::Build(const char* vs, const char* fs, std::string& error, const char* defines) {
  auto compile = [&](GLenum type, const char* body) -> GLuint {
    GLuint s = gl_.CreateShader(type);
    // The order matters: the prefix stands first, where GLSL wants a #version line, and the
    // defines come before the lighting code and the body so that both can test them.
    const char* parts[4] = {prefix_.c_str(), defines, shaders::kLighting, body};
    gl_.ShaderSource(s, 4, parts, nullptr);
    gl_.CompileShader(s);
    GLint ok = 0;
    gl_.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      char log[2048] = {};
      gl_.GetShaderInfoLog(s, sizeof log, nullptr, log);
      error = std::string("shader does not compile: ") + log;
      gl_.DeleteShader(s);
      return 0;
    }
    return s;
  };
  GLuint v = compile(GL_VERTEX_SHADER, vs);
  if (!v) return 0;
  GLuint f = compile(GL_FRAGMENT_SHADER, fs);
  if (!f) {
    gl_.DeleteShader(v);
    return 0;
  }
  GLuint p = gl_.CreateProgram();
  gl_.AttachShader(p, v);
  gl_.AttachShader(p, f);
  gl_.LinkProgram(p);
  // An attached shader is only marked for deletion here; GL frees it along with the program.
  gl_.DeleteShader(v);
  gl_.DeleteShader(f);
  GLint ok = 0;
  gl_.GetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    gl_.GetProgramInfoLog(p, sizeof log, nullptr, log);
    error = std::string("shader does not link: ") + log;
    gl_.DeleteProgram(p);
    return 0;
  }
  return p;
}

// Compiled when first drawn, not at start: a scene uses only some of the variants, and the
// first frame comes sooner.
const GlRenderer::MeshProgram* GlRenderer::MeshVariant(int v, std::string& error) {
  // An id of 0 means not built. A failed build leaves it 0, so the next request compiles again.
  // The returned pointer is into meshPrograms_, which DrawMeshes also indexes directly.
  MeshProgram& p = meshPrograms_[v];
  if (p.id) return &p;
  // Indexed by the variant numbers DrawMeshes picks (kUnlit, kUnlitTextured, kLit, kLitTextured,
  // kLitBumped), so the order here has to match theirs.
  static const char* const kDefines[kMeshVariants] = {"#define UNLIT\n", "#define UNLIT\n#define TEXTURED\n",
                                                       "#define VERTEX_LIT\n", "#define VERTEX_LIT\n#define TEXTURED\n",
                                                       "#define TEXTURED\n#define BUMPED\n"};
  p.id = Build(shaders::kMeshVertex, shaders::kMeshFragment, error, kDefines[v]);
  if (!p.id) return nullptr;
  // A uniform that a variant does not use gives location -1, and GL ignores writes to -1. That is
  // why DrawMeshes can set nearly all of them without asking which variant is in use.
  auto loc = [&](const char* n) { return gl_.GetUniformLocation(p.id, n); };
  p.model = loc("uModel"), p.normalMat = loc("uNormalMat"), p.color = loc("uColor"), p.spec = loc("uSpecular");
  p.bump = loc("uBump"), p.viewProj = loc("uViewProj"), p.lightDir = loc("uLightDir"), p.lightColor = loc("uLightColor");
  p.ambient = loc("uAmbient"), p.camPos = loc("uCamPos"), p.fogColor = loc("uFogColor"), p.fogDensity = loc("uFogDensity");
  p.tex = loc("uTex"), p.normalMap = loc("uNormalMap"), p.tiling = loc("uTiling");
  p.groundAmbient = loc("uGroundAmbient"), p.rim = loc("uRim"), p.exposure = loc("uExposure");
  return &p;
}

// Builds a near program and a far one without the detail texture. The far one is tried only after
// the near one exists, so a non-zero result means that both are ready.
GLuint GlRenderer::TerrainProgram(std::string& error) {
  if (!terrain_) terrain_ = Build(shaders::kTerrainVertex, shaders::kTerrainFragment, error);
  if (terrain_ && !terrainFar_) terrainFar_ = Build(shaders::kTerrainVertex, shaders::kTerrainFragment, error, "#define NO_DETAIL\n");
  return terrainFar_;
}

const GlRenderer::QuadProgram* GlRenderer::QuadVariant(int v, std::string& error) {
  QuadProgram& p = quadPrograms_[v];
  if (p.id) return &p;
  // Indexed by the kQuad numbers; the entries must stay in their order.
  static const char* const kDefines[kQuadVariants] = {"#define TEXTURED\n", "#define TEXT\n", "#define SPOT\n", ""};
  p.id = Build(shaders::kQuadVertex, shaders::kQuadFragment, error, kDefines[v]);
  if (!p.id) return nullptr;
  p.viewProj = gl_.GetUniformLocation(p.id, "uViewProj");
  p.tex = gl_.GetUniformLocation(p.id, "uTex");
  p.panelPx = gl_.GetUniformLocation(p.id, "uPanelPx");
  p.roundness = gl_.GetUniformLocation(p.id, "uRoundness");
  return &p;
}

// Makes a quad program current with its matrix and its texture read from unit 0, or reports the
// error and returns null, in which case callers skip their drawing. The panel's size and roundness
// are left to the caller.
const GlRenderer::QuadProgram* GlRenderer::UseQuad(int v, const glm::mat4& viewProj) {
  std::string error;
  const QuadProgram* p = QuadVariant(v, error);
  if (!p) {
    ReportShaderError(error);
    return nullptr;
  }
  gl_.UseProgram(p->id);
  gl_.UniformMatrix4fv(p->viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  gl_.Uniform1i(p->tex, 0);
  return p;
}

// Forces the builds that otherwise wait for a first draw, and stops at the first failure. The
// smoothing program is not among them, as Init has built it already.
bool GlRenderer::CompileAllPrograms(std::string& error) {
  for (int v = 0; v < kMeshVariants; ++v)
    if (!MeshVariant(v, error)) return false;
  for (int v = 0; v < kQuadVariants; ++v)
    if (!QuadVariant(v, error)) return false;
  return TerrainProgram(error) != 0;
}

// Prints only the first error of this renderer's life: a program that fails is tried again
// whenever it is needed, and would otherwise print on each of those frames.
void GlRenderer::ReportShaderError(const std::string& error) {
  if (shaderErrorShown_) return;
  shaderErrorShown_ = true;
  std::fprintf(stderr, "pradera: %s\n", error.c_str());
}

bool GlRenderer::Init(const std::string& fontPath, std::string& error) {
  PRADERA_DRIVER_CALLS;
  smooth_ = Build(shaders::kSmoothVertex, shaders::kSmoothFragment, error);
  if (!smooth_) return false;
  // Stays without attributes: the smoothing triangle reads no buffer, but a core profile still
  // wants a vertex array bound to draw.
  gl_.GenVertexArrays(1, &smoothVao_);
  // The font is baked large so that big numbers stay crisp; smaller text is scaled down.
  if (!font_.Load(fontPath, 72, error)) return false;
  // GL assumes rows padded to 4 bytes by default. The one-byte font atlas has levels 2 and 1
  // pixels wide, whose rows would be read askew. The setting stays on for every later upload.
  gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl_.GenTextures(1, &fontTex_);
  gl_.BindTexture(GL_TEXTURE_2D, fontTex_);
  TexLevels(GL_R8, GL_RED, font_.pixels().data(), font_.size(), font_.size(), 1, true);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  const std::uint8_t white[4] = {255, 255, 255, 255};
  // Stands in wherever there is no texture. DrawMeshes and DrawUi also compare names with it to
  // recognise that case.
  white_ = Upload(white, 1, 1, true, false);
  // In the usual encoding of normal maps this is a normal pointing straight out, so bumped shading
  // shows no relief.
  const std::uint8_t up[4] = {128, 128, 255, 255};
  flat_ = Upload(up, 1, 1, true, false);
  gl_.GenVertexArrays(1, &quadVao_);
  gl_.GenBuffers(1, &quadVbo_);
  // The vertex array remembers quadVbo_ and this layout: position, uv and colour at float offsets
  // 0, 3 and 5. Later refills of the buffer need no new attribute setup.
  gl_.BindVertexArray(quadVao_);
  gl_.BindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  Attrib(gl_, 0, 3, sizeof(QuadVertex), 0);
  Attrib(gl_, 1, 2, sizeof(QuadVertex), 3 * sizeof(float));
  Attrib(gl_, 2, 4, sizeof(QuadVertex), 5 * sizeof(float));
  gl_.BindVertexArray(0);
  return true;
}

// Fills the texture that is bound now. With `mipmaps` it sends every level of MipChain as well,
// because a texture read through a mipmap filter counts as incomplete if a level is missing.
void GlRenderer::TexLevels(GLint internalFormat, GLenum format, const std::uint8_t* pixels, int w, int h,
                           int channels, bool mipmaps) {
  gl_.TexImage2D(GL_TEXTURE_2D, 0, internalFormat, w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
  if (!mipmaps) return;
  GLint level = 1;
  for (const MipLevel& m : MipChain(pixels, w, h, channels))
    gl_.TexImage2D(GL_TEXTURE_2D, level++, internalFormat, m.width, m.height, 0, format, GL_UNSIGNED_BYTE, m.pixels.data());
}

// Returns a new texture that the caller owns, and leaves it bound to the active unit; TerrainFor
// relies on that to change a filter afterwards.
GLuint GlRenderer::Upload(const std::uint8_t* rgba, int w, int h, bool repeat, bool mipmaps) {
  GLuint id = 0;
  gl_.GenTextures(1, &id);
  gl_.BindTexture(GL_TEXTURE_2D, id);
  TexLevels(GL_RGBA8, GL_RGBA, rgba, w, h, 4, mipmaps);
  // GL's default filter reads mip levels, so a texture without them must be given GL_LINEAR here
  // or it cannot be sampled.
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return id;
}

// Finds or makes the GPU copy of an item's mesh, in one of three ways: reuse it as it is,
// overwrite the vertices alone, or fill both buffers anew. Null for a mesh without vertices or
// indices, which the caller then skips.
const GlRenderer::GpuMesh* GlRenderer::MeshFor(const DrawItem& item) {
  const MeshData* m = item.meshData;
  if (!m || m->vertices.empty() || m->indices.empty()) return nullptr;
  GpuMesh& g = meshes_[m];
  g.lastUsed = frame_;
  // The cache is keyed by address, and a new mesh can be given the address of a freed one. The
  // weak owner tells them apart, since it no longer locks to the mesh being drawn.
  const bool sameOwner = !item.mesh || g.owner.lock() == item.mesh;
  if (g.vao && g.version == m->version && g.vertices == m->vertices.size() && sameOwner) return &g;
  std::vector<MeshVertex> verts(m->vertices.size());
  for (std::size_t i = 0; i < verts.size(); ++i) {
    Vec3 p = m->vertices[i];
    // Missing normals point up and missing uvs are 0, so a mesh with short arrays still fills
    // whole vertices.
    Vec3 n = i < m->normals.size() ? m->normals[i] : Vec3(0, 1, 0);
    Vec2 uv = i < m->uvs.size() ? m->uvs[i] : Vec2(0, 0);
    verts[i] = {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y};
  }
  ++uploads_;
  const auto bytes = static_cast<GLsizeiptr>(verts.size() * sizeof(MeshVertex));
  if (g.vao && g.vertices == m->vertices.size() && g.indices == m->indices.size() && sameOwner) {
    // Edited in place (a dent): the same vertices moved over the same triangles.
    gl_.BindBuffer(GL_ARRAY_BUFFER, g.vbo);
    gl_.BufferSubData(GL_ARRAY_BUFFER, 0, bytes, verts.data());
    gl_.BindBuffer(GL_ARRAY_BUFFER, 0);
    g.version = m->version;
    return &g;
  }
  if (!g.vao) {
    gl_.GenVertexArrays(1, &g.vao);
    gl_.GenBuffers(1, &g.vbo);
    gl_.GenBuffers(1, &g.ibo);
  }
  // The index buffer binding is part of the vertex array's state, so the array is bound before it
  // and released after, or later buffer binds could change this mesh.
  gl_.BindVertexArray(g.vao);
  gl_.BindBuffer(GL_ARRAY_BUFFER, g.vbo);
  gl_.BufferData(GL_ARRAY_BUFFER, bytes, verts.data(), GL_STATIC_DRAW);
  Attrib(gl_, 0, 3, sizeof(MeshVertex), 0);
  Attrib(gl_, 1, 3, sizeof(MeshVertex), 3 * sizeof(float));
  Attrib(gl_, 2, 2, sizeof(MeshVertex), 6 * sizeof(float));
  gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  std::vector<std::uint32_t> idx;
  idx.reserve(m->indices.size());
  for (auto i : m->indices)
    if (i < m->vertices.size()) idx.push_back(i);
  // Trims to whole triangles: 8 indices become 6.
  idx.resize(idx.size() / 3 * 3);
  gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
  gl_.BindVertexArray(0);
  // The count drawn comes from the trimmed list, while `indices` below keeps the mesh's own
  // number, which is what the next call compares.
  g.count = static_cast<GLsizei>(idx.size());
  g.version = m->version;
  g.vertices = m->vertices.size();
  g.indices = m->indices.size();
  g.owner = item.mesh;
  return &g;
}

// Finds or generates the picture of a texture, and its normal map if asked. Null textures and
// those without a definition come back as white_, which the caller treats as untextured.
GLuint GlRenderer::TextureFor(const std::shared_ptr<const TextureData>& t, bool withNormalMap) {
  if (!t) return white_;
  GpuTexture& g = textures_[t.get()];
  g.lastUsed = frame_;
  // An expired owner locks to null and so never equals the non-null t. Textures and sprites share
  // this map, hence the comparison as plain void pointers.
  const bool current = g.id && g.owner.lock() == std::static_pointer_cast<const void>(t);
  if (current && (g.normal || !withNormalMap)) return g.id;
  // The address now belongs to another texture: both old pictures go. If only the normal map is
  // missing, this is skipped and the colour picture is kept.
  if (!current) {
    if (g.id) gl_.DeleteTextures(1, &g.id);
    if (g.normal) gl_.DeleteTextures(1, &g.normal);
    g.owner = t;
    g.id = g.normal = 0;
  }
  const TextureDef* def = TextureDefOf(*t);
  if (!def) return white_;
  // The pixels are not kept after upload, so a normal map asked for later means generating them
  // once more.
  auto px = GenerateTexture(*def);
  if (!g.id) g.id = Upload(px.data(), def->size, def->size, true);
  // Only bumped materials read the normal map: made when one first asks for it.
  if (withNormalMap) {
    auto normals = NormalMapFromBrightness(px, def->size);
    g.normal = Upload(normals.data(), def->size, def->size, true);
  }
  return g.id;
}

// Only looks up and never builds: TextureFor with its normal map flag must have run for this
// texture first, as it does in DrawMeshes. Otherwise the flat map is returned.
GLuint GlRenderer::NormalMapFor(const std::shared_ptr<const TextureData>& t) {
  auto it = t ? textures_.find(t.get()) : textures_.end();
  return it != textures_.end() && it->second.normal ? it->second.normal : flat_;
}

GLuint GlRenderer::IconFor(const std::shared_ptr<const SpriteData>& s, float shownPx) {
  if (!s) return white_;
  GpuTexture& g = textures_[s.get()];
  g.lastUsed = frame_;
  // Rasterised at the size it is shown (in steps of 64 pixels, so a button that sinks while
  // pressed keeps its copy), and again only when it is shown larger.
  const int wanted = std::clamp(static_cast<int>(std::ceil(shownPx / kIconStep)) * kIconStep, kIconStep, kMaxIconPixels);
  const bool same = g.owner.lock() == std::static_pointer_cast<const void>(s);
  // A larger copy than wanted is good enough, so an icon that shrinks and grows again is not
  // redrawn.
  if (g.id && same && g.pixels >= wanted) return g.id;
  if (g.id) gl_.DeleteTextures(1, &g.id);
  g.owner = s;
  g.pixels = wanted;
  const IconDef* def = IconDefOf(*s);
  if (!def) {
    // Without a definition there is nothing to show, and a share of 0 reports no opaque part to
    // the covering step in Draw.
    g.id = 0;
    g.opaqueShare = 0;
    return white_;
  }
  int w = wanted, h = wanted;
  // The longer side gets the full size and the other follows the view's shape: a 2 by 1 view at
  // 128 becomes 128 by 64. At least one pixel remains on a very thin icon.
  if (def->view.x > def->view.y) h = std::max(1, static_cast<int>(wanted * def->view.y / def->view.x));
  else w = std::max(1, static_cast<int>(wanted * def->view.x / def->view.y));
  auto px = RasterizeIcon(*def, w, h);
  // Icons are drawn with rows from the top; flip to GL's bottom-up rows.
  std::vector<std::uint8_t> flipped(px.size());
  for (int y = 0; y < h; ++y)
    std::copy_n(&px[static_cast<std::size_t>(y) * w * 4], w * 4, &flipped[static_cast<std::size_t>(h - 1 - y) * w * 4]);
  // Measured once per rasterising and kept with the texture, so Draw can read it each frame for
  // free.
  g.opaqueShare = OpaqueShare(px, w, h);
  g.id = Upload(flipped.data(), w, h, false);
  return g.id;
}

// Finds or builds the GPU copy of a terrain: its vertices, its blocks of triangles and three baked
// maps. All of it is rebuilt together when the terrain changes.
GlRenderer::GpuTerrain& GlRenderer::TerrainFor(const TerrainItem& item) {
  const Terrain& t = *item.terrain;
  GpuTerrain& g = terrainCache_[item.key];
  g.lastUsed = frame_;
  const auto& weights = t.GetAlphamaps();
  // Mixes the version with both array sizes, so that arrays of another length also cause a rebuild
  // when the version stands still.
  std::uint64_t version = t.version * 1000003ull + t.heights.size() * 31ull + weights.size();
  if (g.vao && g.version == version && g.terrain == &t) return g;
  g.version = version;
  g.terrain = &t;
  // At least 2, because the spacing and the uvs divide by res - 1.
  const int res = std::max(2, t.resolution);
  // Heights that do not fill the grid are not read at all; the ground is then flat at 0.
  const bool haveHeights = t.heights.size() == static_cast<std::size_t>(res) * res;
  auto height = [&](int x, int z) {
    x = std::clamp(x, 0, res - 1), z = std::clamp(z, 0, res - 1);
    return haveHeights ? t.heights[static_cast<std::size_t>(z) * res + x] * t.size.y : 0.0f;
  };
  std::vector<MeshVertex> verts;
  verts.reserve(static_cast<std::size_t>(res) * res);
  const float dx = t.size.x / (res - 1), dz = t.size.z / (res - 1);
  for (int z = 0; z < res; ++z)
    for (int x = 0; x < res; ++x) {
      // The slope is taken between the neighbours on both sides. Ground rising 1 per unit along x
      // gives (-1, 1, 0), which normalises to about (-0.71, 0.71, 0), leaning away from the rise.
      Vec3 n = glm::normalize(Vec3((height(x - 1, z) - height(x + 1, z)) / (2 * dx), 1,
                                   (height(x, z - 1) - height(x, z + 1)) / (2 * dz)));
      // The uvs cross the whole terrain once, from 0 to 1.
      float u = static_cast<float>(x) / (res - 1), v = static_cast<float>(z) / (res - 1);
      verts.push_back({x * dx, height(x, z), z * dz, n.x, n.y, n.z, u, v});
    }
  std::vector<std::uint32_t> idx;
  // Fills idx and returns the blocks, each a range in it with a bounding box worked out from the
  // positions handed over here.
  g.blocks = BlockGrid(res, kTerrainBlockQuads, [&](int x, int z) { return verts[z * res + x].Position(); }, idx);
  if (!g.vao) {
    gl_.GenVertexArrays(1, &g.vao);
    gl_.GenBuffers(1, &g.vbo);
    gl_.GenBuffers(1, &g.ibo);
  }
  gl_.BindVertexArray(g.vao);
  gl_.BindBuffer(GL_ARRAY_BUFFER, g.vbo);
  gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(MeshVertex)), verts.data(), GL_STATIC_DRAW);
  Attrib(gl_, 0, 3, sizeof(MeshVertex), 0);
  Attrib(gl_, 1, 3, sizeof(MeshVertex), 3 * sizeof(float));
  Attrib(gl_, 2, 2, sizeof(MeshVertex), 6 * sizeof(float));
  gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
  gl_.BindVertexArray(0);

  std::vector<const TextureDef*> defs;
  for (const Texture& layer : t.layers) {
    auto data = layer.shared();
    // A layer without a texture still takes its place as null, so the later layers keep their
    // numbers.
    defs.push_back(data ? TextureDefOf(*data) : nullptr);
  }
  const TerrainBake bake = BakeTerrain(weights, t.alphamapResolution, defs);
  for (GLuint id : g.textures)
    if (id) gl_.DeleteTextures(1, &id);
  // Filtering costs most of the ground's pixels on a software rasteriser: the smooth maps need
  // no mipmaps, and the detail one mip level a pixel.
  g.textures[0] = Upload(bake.colour.data(), bake.res, bake.res, false, false);
  g.textures[1] = Upload(bake.slots.data(), bake.res, bake.res, false, false);
  g.textures[2] = Upload(bake.detail.data(), bake.detailSize, bake.detailSize, true);
  // Upload left the detail map bound, so this changes its filter and not that of the two maps
  // before it.
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  return g;
}

// The names go back to 0, which is how BeginWorld knows that it has to build the target again.
void GlRenderer::FreeWorldTarget() {
  if (worldFbo_) gl_.DeleteFramebuffers(1, &worldFbo_);
  if (worldColor_) gl_.DeleteTextures(1, &worldColor_);
  if (worldDepth_) gl_.DeleteRenderbuffers(1, &worldDepth_);
  worldFbo_ = worldColor_ = worldDepth_ = 0;
}

// Binds the offscreen target for the world, making it anew when the size changes. When it returns
// false, Draw renders straight into the window and skips SmoothWorld.
bool GlRenderer::BeginWorld(int width, int height) {
  // One failure is remembered for the renderer's life, so the attempt and its warning do not come
  // back each frame.
  if (worldTargetFailed_) return false;
  if (!worldFbo_ || worldW_ != width || worldH_ != height) {
    FreeWorldTarget();
    gl_.GenFramebuffers(1, &worldFbo_);
    gl_.GenTextures(1, &worldColor_);
    gl_.GenRenderbuffers(1, &worldDepth_);
    gl_.BindTexture(GL_TEXTURE_2D, worldColor_);
    // Storage only: the contents are undefined until Draw clears the target.
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The smoothing pass draws at the target's own size, one texel to a pixel. There are no mip
    // levels, so the default filter would not do.
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, worldDepth_);
    // Depth is only tested and never sampled, so a renderbuffer is enough.
    gl_.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, 0);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, worldFbo_);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, worldColor_, 0);
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, worldDepth_);
    worldW_ = width, worldH_ = height;
    if (gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "render: no offscreen target here, edges are not smoothed");
      gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
      FreeWorldTarget();
      worldTargetFailed_ = true;
      return false;
    }
  }
  // Needed when the target was kept from an earlier frame and the block above was skipped.
  gl_.BindFramebuffer(GL_FRAMEBUFFER, worldFbo_);
  return true;
}

// Copies the finished world into the window through the smoothing program. It must come after the
// last world pass and before DrawUi, whose elements would otherwise be painted over.
void GlRenderer::SmoothWorld() {
  // The window has to be the target first: sampling a texture while drawing into it is undefined.
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
  // Every pixel, the covered ones too: testing depth here would cost more than it saves.
  gl_.Disable(GL_DEPTH_TEST);
  gl_.Disable(GL_CULL_FACE);
  gl_.Disable(GL_BLEND);
  gl_.UseProgram(smooth_);
  gl_.Uniform1i(gl_.GetUniformLocation(smooth_, "uScene"), 0);
  // The size of one pixel in texture coordinates: 1/800 = 0.00125 across an 800 pixel width.
  gl_.Uniform2f(gl_.GetUniformLocation(smooth_, "uTexel"), 1.0f / static_cast<float>(worldW_), 1.0f / static_cast<float>(worldH_));
  gl_.ActiveTexture(GL_TEXTURE0);
  gl_.BindTexture(GL_TEXTURE_2D, worldColor_);
  gl_.BindVertexArray(smoothVao_);
  gl_.DrawArrays(GL_TRIANGLES, 0, 3);
  gl_.BindVertexArray(0);
}

void GlRenderer::Draw(const FrameScene& f) {
  PRADERA_DRIVER_CALLS;
  // Counted up first, so that every copy used below is stamped with this frame's number.
  ++frame_;
  // The world goes through the edge-smoothing pass; the interface draws its own smooth edges.
  // A world of sky alone has no edge: it is not worth reading the whole screen back for.
  const bool edges = !f.items.empty() || !f.terrains.empty() || !f.shadows.empty() || !f.particles.empty();
  // BeginWorld is asked last, so a frame without a camera or without bodies makes no offscreen
  // target.
  const bool smoothed = f.hasCamera && edges && BeginWorld(f.width, f.height);
  if (!smoothed) gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl_.Viewport(0, 0, f.width, f.height);
  gl_.ClearColor(f.sky.r, f.sky.g, f.sky.b, 1);
  // glClear obeys the depth mask; with writes off, the old depth would stay and hide the new
  // frame.
  gl_.DepthMask(GL_TRUE);
  gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (f.hasCamera) {
    // Nothing of the world is shaded where opaque buttons will hide it.
    auto shareOf = [this](const UiDraw& d, float shownPx) {
      // Called for its side effect: it makes sure the entry read on the next line exists and is up
      // to date.
      IconFor(d.sprite, shownPx);  // the copy DrawUi will show
      return textures_[d.sprite.get()].opaqueShare;
    };
    // After the clear, which would wipe it, and before anything of the world, which it has to
    // block.
    Cover(CoveredRects(f.ui, shareOf), f.width, f.height);
    glm::mat4 viewProj = f.projection * f.view;
    // Cover and the last frame's DrawUi leave other depth and culling state behind, so all of it
    // is set again here.
    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthFunc(GL_LEQUAL);
    gl_.Enable(GL_CULL_FACE);
    gl_.CullFace(GL_BACK);
    gl_.FrontFace(GL_CW);  // the scene's view is mirrored from GL's (see ViewMatrix)
    // Opaque bodies before the ground, so that its pixels behind them are never shaded; but
    // those wholly below its lowest point (a meadow spread under it) after, so that they are
    // shaded only where the ground leaves them in sight.
    SortMeshes(f, viewProj, GroundFloor(f));
    DrawMeshes(f, viewProj, Layer::Opaque);
    DrawTerrains(f, viewProj);
    DrawMeshes(f, viewProj, Layer::UnderGround);
    // Blended surfaces come after everything opaque: they write no depth, so a body drawn later
    // behind them would paint over them.
    DrawMeshes(f, viewProj, Layer::SeeThrough);
    DrawWorldQuads(f, viewProj);
  }
  if (smoothed) SmoothWorld();
  DrawUi(f);
  // At the end of the frame, when whatever it used already has a fresh stamp.
  if (frame_ % 60 == 0) Evict();
}

// The lowest world height of any terrain block, for SortMeshes. It asks TerrainFor first in the
// frame, so changed terrains are uploaded here. Without terrain it stays infinite, and opaque
// bodies with bounds all count as under ground; they still draw front to back, with no ground in
// between.
float GlRenderer::GroundFloor(const FrameScene& f) {
  float floor = INFINITY;
  for (const TerrainItem& item : f.terrains)
    for (const TerrainBlock& b : TerrainFor(item).blocks) {
      Vec3 lo, hi;
      WorldBox(item.model, b, lo, hi);
      floor = std::min(floor, lo.y);
    }
  return floor;
}

// Fills order_ for the three DrawMeshes passes that follow, so it runs once before them. Each item
// must carry a meshData.
void GlRenderer::SortMeshes(const FrameScene& f, const glm::mat4& viewProj, float groundFloor) {
  // Opaque parts front to back, so the software rasteriser skips hidden pixels early; then
  // see-through parts back to front, without writing depth.
  // Bodies out of the camera's view are left out; a mesh whose bounds were never worked out
  // (all zero) is always drawn.
  order_.clear();
  const Frustum frustum = FrustumOf(viewProj);
  for (std::size_t i = 0; i < f.items.size(); ++i) {
    const MeshData& m = *f.items[i].meshData;
    const glm::mat4& model = f.items[i].model;
    const Vec3 centre = Vec3(model * glm::vec4((m.boundsMin + m.boundsMax) * 0.5f, 1));
    // A matrix column's length is the scale along that axis. The largest is used: with scales 1, 3
    // and 2, a box 2 units wide each way gets the radius 1.73 * 3 = 5.2, large enough for its
    // longest stretch.
    const float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
    const float radius = glm::length(m.boundsMax - m.boundsMin) * 0.5f * scale;
    if (radius > 0 && SphereOutside(frustum, centre, radius)) continue;
    const float d = glm::length(centre - f.cameraPosition);
    const Vec3 half = (m.boundsMax - m.boundsMin) * 0.5f;
    // The highest point of the turned box: each half side adds its share along world y. A cube
    // with half sides of 1, turned 45 degrees about z, reaches 0.71 + 0.71 = 1.41 above its
    // centre.
    const float top = centre.y + std::abs(model[0].y) * half.x + std::abs(model[1].y) * half.y + std::abs(model[2].y) * half.z;
    // See-through wins over under ground. Without bounds the top is unknown, so such a body stays
    // in the opaque layer.
    const Layer layer = f.items[i].look.color.a < 0.999f ? Layer::SeeThrough
                        : radius > 0 && top < groundFloor ? Layer::UnderGround
                                                          : Layer::Opaque;
    // Negated distances turn the order round: 10 and 3 become -10 and -3, so the farther one sorts
    // first. The layers lie mixed in the list, and DrawMeshes picks out its own.
    order_.push_back({layer == Layer::SeeThrough ? -d : d, i, layer});
  }
  std::sort(order_.begin(), order_.end(), [](const Ordered& a, const Ordered& b) { return a.key < b.key; });
}

// Draws one layer of order_, in its sorted order. It expects the depth test, back face culling and
// winding that Draw has set, and leaves depth writing on and blending off for the next pass.
void GlRenderer::DrawMeshes(const FrameScene& f, const glm::mat4& viewProj, Layer layer) {
  const bool seeThrough = layer == Layer::SeeThrough;
  // Uniforms live in their program, so what is the same for the whole frame is sent once per
  // variant and pass. Only the model, material and textures change per item.
  bool prepared[kMeshVariants] = {};
  int current = -1;
  const Vec3 l = glm::normalize(f.lightDirection);
  auto use = [&](int v) {
    std::string error;
    const MeshProgram* compiled = MeshVariant(v, error);
    if (!compiled) {
      ReportShaderError(error);
      return false;
    }
    const MeshProgram& p = *compiled;
    if (v != current) gl_.UseProgram(p.id);
    current = v;
    if (prepared[v]) return true;
    prepared[v] = true;
    gl_.UniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    gl_.Uniform3f(p.lightDir, l.x, l.y, l.z);
    gl_.Uniform3f(p.lightColor, f.lightColor.r, f.lightColor.g, f.lightColor.b);
    gl_.Uniform3f(p.ambient, f.ambient.r, f.ambient.g, f.ambient.b);
    gl_.Uniform3f(p.groundAmbient, f.groundAmbient.r, f.groundAmbient.g, f.groundAmbient.b);
    gl_.Uniform3f(p.rim, f.rim.r, f.rim.g, f.rim.b);
    gl_.Uniform1f(p.exposure, f.exposure);
    gl_.Uniform3f(p.camPos, f.cameraPosition.x, f.cameraPosition.y, f.cameraPosition.z);
    gl_.Uniform3f(p.fogColor, f.fog.r, f.fog.g, f.fog.b);
    gl_.Uniform1f(p.fogDensity, f.fogDensity);
    // The samplers read units 0 and 1, which is where the loop below binds the picture and the
    // normal map.
    gl_.Uniform1i(p.tex, 0);
    gl_.Uniform1i(p.normalMap, 1);
    return true;
  };
  gl_.ActiveTexture(GL_TEXTURE0);
  // The depth test stays on, so nearer opaque bodies still hide these; with depth writing off,
  // they do not hide one another.
  if (seeThrough) {
    gl_.Enable(GL_BLEND);
    gl_.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl_.DepthMask(GL_FALSE);
  }
  for (const Ordered& o : order_) {
    if (o.layer != layer) continue;
    const DrawItem& item = f.items[o.index];
    const GpuMesh* g = MeshFor(item);
    if (!g) continue;
    // Asks for a normal map only when the bumped variant can be chosen, as making one costs a
    // second generated texture.
    GLuint tex = TextureFor(item.look.texture, item.look.bump > 0 && item.look.shading == Shading::Lit);
    const bool textured = tex != white_;
    // Relief is read from the texture, so an item with bump but no texture falls back to plain
    // lit.
    int variant = item.look.shading == Shading::Unlit ? (textured ? kUnlitTextured : kUnlit)
                  : !textured                         ? kLit
                  : item.look.bump > 0                ? kLitBumped
                                                      : kLitTextured;
    if (!use(variant)) continue;
    const MeshProgram& p = meshPrograms_[variant];
    // Keeps normals at right angles to a surface that is scaled unevenly: with scale (2, 1, 1) the
    // normal (1, 1, 0) becomes (0.5, 1, 0), whereas the model matrix itself would give (2, 1, 0).
    glm::mat3 nm = glm::inverseTranspose(glm::mat3(item.model));
    gl_.UniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(item.model));
    gl_.UniformMatrix3fv(p.normalMat, 1, GL_FALSE, glm::value_ptr(nm));
    const Color& c = item.look.color;
    gl_.Uniform4f(p.color, c.r, c.g, c.b, c.a);
    if (variant == kLitBumped) {
      gl_.ActiveTexture(GL_TEXTURE1);
      gl_.BindTexture(GL_TEXTURE_2D, NormalMapFor(item.look.texture));
      // Back to unit 0 at once: the bind below and the uploads for later items work on whichever
      // unit is active.
      gl_.ActiveTexture(GL_TEXTURE0);
      gl_.Uniform1f(p.bump, item.look.bump);
    }
    // Bound only now because TextureFor may have uploaded, and an upload leaves its own texture
    // bound.
    gl_.BindTexture(GL_TEXTURE_2D, tex);
    gl_.Uniform1f(p.spec, item.look.specular);
    gl_.Uniform2f(p.tiling, item.look.tiling.x, item.look.tiling.y);
    // A mirrored model turns its triangles inside out.
    bool mirrored = glm::determinant(glm::mat3(item.model)) < 0;
    // A scale of (-1, 1, 1) has determinant -1. Culling is switched for this one draw and put back
    // after it.
    if (mirrored) gl_.CullFace(GL_FRONT);
    gl_.BindVertexArray(g->vao);
    gl_.DrawElements(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr);
    if (mirrored) gl_.CullFace(GL_BACK);
  }
  gl_.DepthMask(GL_TRUE);
  gl_.Disable(GL_BLEND);
  gl_.BindVertexArray(0);
}

// Draws each terrain block by block, with the detail program near the camera and the cheaper one
// beyond.
void GlRenderer::DrawTerrains(const FrameScene& f, const glm::mat4& viewProj) {
  if (f.terrains.empty()) return;
  std::string error;
  if (!TerrainProgram(error)) return ReportShaderError(error);
  const Vec3 l = glm::normalize(f.lightDirection);
  // Both programs get the frame's values up front, since the block loop may switch to either.
  for (GLuint p : {terrain_, terrainFar_}) {
    gl_.UseProgram(p);
    auto loc = [&](const char* n) { return gl_.GetUniformLocation(p, n); };
    gl_.UniformMatrix4fv(loc("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    gl_.Uniform3f(loc("uLightDir"), l.x, l.y, l.z);
    gl_.Uniform3f(loc("uLightColor"), f.lightColor.r, f.lightColor.g, f.lightColor.b);
    gl_.Uniform3f(loc("uAmbient"), f.ambient.r, f.ambient.g, f.ambient.b);
    gl_.Uniform3f(loc("uGroundAmbient"), f.groundAmbient.r, f.groundAmbient.g, f.groundAmbient.b);
    gl_.Uniform3f(loc("uRim"), f.rim.r, f.rim.g, f.rim.b);
    gl_.Uniform1f(loc("uExposure"), f.exposure);
    gl_.Uniform3f(loc("uCamPos"), f.cameraPosition.x, f.cameraPosition.y, f.cameraPosition.z);
    gl_.Uniform3f(loc("uFogColor"), f.fog.r, f.fog.g, f.fog.b);
    gl_.Uniform1f(loc("uFogDensity"), f.fogDensity);
    // Sent as the end and one over the length, here 50 and 0.05: (50 - d) * 0.05 runs from 1 at
    // distance 30 to 0 at 50.
    gl_.Uniform2f(loc("uDetailFade"), kDetailFadeEnd, 1.0f / (kDetailFadeEnd - kDetailFadeStart));
    // The order of g.textures as TerrainFor fills it: name i is read from unit i.
    const char* names[3] = {"uColour", "uSlots", "uDetail"};
    for (int i = 0; i < 3; ++i) gl_.Uniform1i(loc(names[i]), i);
  }
  const Frustum frustum = FrustumOf(viewProj);
  for (const TerrainItem& item : f.terrains) {
    GpuTerrain& g = TerrainFor(item);
    // The blocks in view, nearest first; past the detail's fade only the plain colour is read.
    blockOrder_.clear();
    for (std::size_t i = 0; i < g.blocks.size(); ++i) {
      Vec3 lo, hi;
      WorldBox(item.model, g.blocks[i], lo, hi);
      // The sphere is drawn round the block's box, so it can keep a block just out of view but
      // never drops one in view.
      if (SphereOutside(frustum, (lo + hi) * 0.5f, glm::length(hi - lo) * 0.5f)) continue;
      // Distance comes first in the pair, so the plain sort puts near blocks first and they hide
      // the ones behind.
      blockOrder_.push_back({DistanceToBox(f.cameraPosition, lo, hi), i});
    }
    std::sort(blockOrder_.begin(), blockOrder_.end());
    for (int i = 0; i < 3; ++i) {
      gl_.ActiveTexture(GL_TEXTURE0 + i);
      gl_.BindTexture(GL_TEXTURE_2D, g.textures[i]);
    }
    gl_.BindVertexArray(g.vao);
    // Starts over for each terrain: uModel and uTiling belong to the terrain, so they must be sent
    // again even if the same program is still in use.
    GLuint current = 0;
    for (const auto& [distance, index] : blockOrder_) {
      // The distance is to the nearest point of the box, so from 50 on the entire block lies past
      // the fade.
      const GLuint p = distance < kDetailFadeEnd ? terrain_ : terrainFar_;
      if (p != current) {
        gl_.UseProgram(p);
        gl_.UniformMatrix4fv(gl_.GetUniformLocation(p, "uModel"), 1, GL_FALSE, glm::value_ptr(item.model));
        // One repeat per 8 units: a terrain 100 units wide gets 12.5, and a tiny one at least a
        // single repeat.
        gl_.Uniform1f(gl_.GetUniformLocation(p, "uTiling"), std::max(1.0f, item.terrain->size.x / 8.0f));
        current = p;
      }
      const TerrainBlock& b = g.blocks[index];
      // GL wants the start in bytes, and an index takes 4: first = 384 starts at byte 1536.
      gl_.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.count), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::uintptr_t>(b.first) * 4));
    }
  }
  gl_.ActiveTexture(GL_TEXTURE0);
  gl_.BindVertexArray(0);
}

// Replaces the contents of the shared quad buffer and draws them. The caller must have a quad
// program in use and quadVao_ bound.
void GlRenderer::Quads(const std::vector<QuadVertex>& v, GLuint texture) {
  if (v.empty()) return;
  gl_.BindTexture(GL_TEXTURE_2D, texture);
  gl_.BindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(QuadVertex)), v.data(), GL_STREAM_DRAW);
  gl_.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
}

// Blob shadows and particles, blended over the finished bodies. The depth test is still on, so
// nearer bodies hide them, but they write no depth.
void GlRenderer::DrawWorldQuads(const FrameScene& f, const glm::mat4& viewProj) {
  if (f.shadows.empty() && f.particles.empty()) return;
  if (!UseQuad(kQuadSpot, viewProj)) return;
  gl_.ActiveTexture(GL_TEXTURE0);
  gl_.BindVertexArray(quadVao_);
  gl_.Enable(GL_BLEND);
  gl_.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  gl_.DepthMask(GL_FALSE);
  gl_.Disable(GL_CULL_FACE);
  std::vector<QuadVertex> v;
  // o is the centre, and a and b are half sides, so the corners lie at o plus or minus each. The
  // six vertices are two triangles sharing the diagonal from corner 0 to 2.
  auto quad = [&v](Vec3 o, Vec3 a, Vec3 b, Color c) {
    Vec3 p[4] = {o - a - b, o + a - b, o + a + b, o - a + b};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i : {0, 1, 2, 0, 2, 3}) v.push_back({p[i].x, p[i].y, p[i].z, uv[i][0], uv[i][1], c.r, c.g, c.b, c.a});
  };
  // Lies flat in x and z, lifted by 0.02 so that it does not fight with level ground for the same
  // depth.
  for (const BlobShadow& s : f.shadows)
    quad(s.centre + Vec3(0, 0.02f, 0), Vec3(s.radius, 0, 0), Vec3(0, 0, s.radius), {0.05f, 0.08f, 0.1f, s.strength});
  Quads(v, white_);
  v.clear();
  // The first two rows of the view matrix are the camera's right and up in world space, so quads
  // built on them face the camera.
  Vec3 right(f.view[0][0], f.view[1][0], f.view[2][0]), up(f.view[0][1], f.view[1][1], f.view[2][1]);
  for (const Billboard& b : f.particles) quad(b.position, right * (b.size * 0.5f), up * (b.size * 0.5f), b.color);
  Quads(v, white_);
  gl_.DepthMask(GL_TRUE);
  gl_.Disable(GL_BLEND);
  gl_.BindVertexArray(0);
}

namespace {

// Pixels to clip space, origin bottom left; a vertex at z 1 lands at depth 0.
glm::mat4 ScreenProjection(int width, int height) {
  // With these bounds clip z is simply -z: a vertex at z 1 gets -1, the nearest depth, and one at
  // 0 the middle.
  return glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
}

}  // namespace

// Appends two triangles for a rectangle given from its bottom left corner; (u0, v0) belongs to
// that corner and (u1, v1) to the top right one.
void GlRenderer::ScreenRectVertices(std::vector<QuadVertex>& v, const ScreenRect& r, float u0, float v0, float u1,
                                    float v1, Color c, float z) {
  const float xs[4] = {r.x, r.x + r.w, r.x + r.w, r.x}, ys[4] = {r.y, r.y, r.y + r.h, r.y + r.h};
  const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
  for (int i : {0, 1, 2, 0, 2, 3}) v.push_back({xs[i], ys[i], z, us[i], vs[i], c.r, c.g, c.b, c.a});
}

// Works in two steps: first it gathers the vertices of all elements and a batch for each, then
// uploads once and draws the batches. They are drawn in the order of f.ui, which alone decides
// what lies on top, as depth is off.
void GlRenderer::DrawUi(const FrameScene& f) {
  if (f.ui.empty()) return;
  const glm::mat4 ortho = ScreenProjection(f.width, f.height);
  gl_.ActiveTexture(GL_TEXTURE0);
  gl_.BindVertexArray(quadVao_);
  gl_.Disable(GL_DEPTH_TEST);
  gl_.Disable(GL_CULL_FACE);
  gl_.Enable(GL_BLEND);
  gl_.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  std::vector<QuadVertex> v;
  auto rect = [&v](const ScreenRect& r, float u0, float v0, float u1, float v1, Color c) {
    ScreenRectVertices(v, r, u0, v0, u1, v1, c, 0);
  };
  // One upload for the whole interface, then a draw per element: refilling a buffer the
  // rasteriser still reads would make it wait for every element in turn.
  struct Batch {
    int variant;
    GLuint texture;
    std::size_t first, count;
    // The size of the whole rect, not of the filled part, so a panel cut to half its width keeps
    // the corner radius of the full one.
    float w, h, roundness;
    GLint minFilter;  // icons: see below; 0 leaves the texture's own
  };
  std::vector<Batch> batches;
  auto batch = [&](std::size_t first, int variant, GLuint tex, const UiDraw& d, GLint minFilter = 0) {
    // An element that added no vertices, such as an empty label, gets no draw call.
    if (v.size() > first)
      batches.push_back({variant, tex, first, v.size() - first, d.rect.w, d.rect.h, d.roundness, minFilter});
  };
  // An icon shown at least half the size it was rasterised at reads its full-size picture
  // alone (bilinear): blending in the next smaller copy would cost a second set of reads and
  // only blur it. Smaller than that it needs its smaller copies, or it would shimmer.
  auto iconFilter = [&](const UiDraw& d, float shownPx) -> GLint {
    auto it = textures_.find(d.sprite.get());
    const int pixels = it != textures_.end() ? it->second.pixels : 0;
    // A copy of 128 pixels shown at 100 reads the picture alone (128 < 200); shown at 50 it blends
    // its smaller copies. IconFor must run first, since it sets the size read here.
    return pixels > 0 && pixels < 2 * shownPx ? GL_LINEAR : GL_LINEAR_MIPMAP_LINEAR;
  };
  for (const UiDraw& d : f.ui) {
    const std::size_t first = v.size();
    // Fill bars show the left (or bottom) part of the picture, not a squeezed copy of all of it.
    float fill = d.rect.w > 0 ? std::clamp(d.clip.w / d.rect.w, 0.0f, 1.0f) : 1.0f;
    // A rect 200 wide with a clip of 50 gives a fill of 0.25: the quad is 50 wide and its u ends
    // at 0.25. A side of zero length counts as full, to avoid dividing by it.
    const float rise = d.rect.h > 0 ? std::clamp(d.clip.h / d.rect.h, 0.0f, 1.0f) : 1.0f;
    ScreenRect shown = d.rect;
    shown.w *= fill;
    shown.h *= rise;
    switch (d.kind) {
      case UiDraw::Kind::Panel:
        rect(shown, 0, 0, fill, rise, d.color);
        if (d.sprite) {
          const float longSide = std::max(d.rect.w, d.rect.h);
          const GLuint tex = IconFor(d.sprite, longSide);
          batch(first, kQuadTextured, tex, d, iconFilter(d, longSide));
        } else {
          batch(first, kQuadPanel, white_, d);
        }
        break;
      case UiDraw::Kind::Icon: {
        ScreenRect r = FitIcon(d.rect, d.sprite ? IconDefOf(*d.sprite) : nullptr);
        // Taken before the fill cuts the width, so an emptying bar keeps asking for the same
        // picture size.
        const float longSide = std::max(r.w, r.h);
        r.w *= fill;
        rect(r, 0, 0, fill, 1, d.color);
        if (d.angle != 0) {
          const float cx = r.x + r.w / 2, cy = r.y + r.h / 2, c = std::cos(d.angle), sn = std::sin(d.angle);
          // Turns the vertices just added about their centre and leaves the uvs alone. With y
          // upwards this is anticlockwise: at a quarter turn, the offset (10, 0) becomes (0, 10).
          for (std::size_t i = first; i < v.size(); ++i) {
            const float x = v[i].x - cx, y = v[i].y - cy;
            v[i].x = cx + x * c - y * sn;
            v[i].y = cy + x * sn + y * c;
          }
        }
        const GLuint tex = IconFor(d.sprite, longSide);
        batch(first, kQuadTextured, tex, d, d.sprite ? iconFilter(d, longSide) : 0);
        break;
      }
      case UiDraw::Kind::Label: {
        // The font was baked at 72 pixels, so a label of 36 is laid out at 0.5.
        float scale = d.textPx / font_.pixelHeight(), width = 0;
        auto glyphs = font_.Layout(d.text, scale, width);
        // Descent is negative, so this centres the span from descender to ascender on the rect.
        // With ascent 54, descent -18 and scale 0.5, the baseline lies 9 pixels below the middle.
        float baseline = d.rect.y + d.rect.h / 2 - (font_.ascent() + font_.descent()) * scale / 2;
        float left = d.rect.x + (d.rect.w - width) / 2;
        // Glyph quads run y down and the screen y up, so y1 becomes the bottom edge and t1 goes
        // with it. For y0 = -20 and y1 = 2 the quad starts 2 below the baseline and is 22 high.
        for (const GlyphQuad& q : glyphs)
          rect({left + q.x0, baseline - q.y1, q.x1 - q.x0, q.y1 - q.y0}, q.s0, q.t1, q.s1, q.t0, d.color);
        batch(first, kQuadText, fontTex_, d);
        break;
      }
    }
  }
  if (!v.empty()) {
    gl_.BindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(QuadVertex)), v.data(), GL_STREAM_DRAW);
  }
  int current = -1;
  const QuadProgram* p = nullptr;
  for (const Batch& b : batches) {
    // The variant is noted even when its program failed, so the batches of that run are skipped
    // without compiling again for each.
    if (b.variant != current) p = UseQuad(b.variant, ortho), current = b.variant;
    if (!p) continue;
    if (b.variant == kQuadPanel) {
      gl_.Uniform2f(p->panelPx, b.w, b.h);
      gl_.Uniform1f(p->roundness, b.roundness);
    }
    gl_.BindTexture(GL_TEXTURE_2D, b.texture);
    // The filter belongs to the texture, and one icon may be shown at two sizes in a frame, so it
    // is set before each draw. white_ has no smaller levels and must keep its own filter.
    if (b.minFilter && b.texture != white_) gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, b.minFilter);
    gl_.DrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
  }
  gl_.Disable(GL_BLEND);
  gl_.BindVertexArray(0);
}

// Writes the nearest depth over the given rects without touching colour, so world pixels behind
// them fail the depth test before they are shaded. If the program is missing it does nothing, and
// the world is just drawn in full.
void GlRenderer::Cover(const std::vector<ScreenRect>& rects, int width, int height) {
  if (rects.empty()) return;
  if (!UseQuad(kQuadSpot, ScreenProjection(width, height))) return;
  std::vector<QuadVertex> v;
  for (const ScreenRect& r : rects) ScreenRectVertices(v, r, 0, 0, 0, 0, {}, 1);  // depth 0: before the whole world
  // GL writes depth only while the depth test is enabled, hence GL_ALWAYS instead of switching it
  // off.
  gl_.Enable(GL_DEPTH_TEST);
  gl_.DepthFunc(GL_ALWAYS);
  gl_.DepthMask(GL_TRUE);
  gl_.ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  gl_.Disable(GL_CULL_FACE);
  gl_.BindVertexArray(quadVao_);
  Quads(v, white_);
  gl_.BindVertexArray(0);
  // Must be put back, or the world and the interface would leave no colour. Draw itself resets the
  // depth function and culling.
  gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// Reads the framebuffer bound now, which after Draw is the window's, so it has to be called before
// anything else is drawn. The size should be that of the frame.
std::vector<std::uint8_t> GlRenderer::ReadPixels(int width, int height) const {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 4);
  PRADERA_DRIVER_CALLS;
  std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * height * 4);
  gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl_.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  // GL returns the bottom row first: in a picture 600 high, its row 599 becomes row 0.
  for (int y = 0; y < height; ++y) std::copy_n(&px[(height - 1 - y) * row], row, &out[y * row]);
  // Blended text leaves alpha below 1; a screenshot is opaque.
  for (std::size_t i = 3; i < out.size(); i += 4) out[i] = 255;
  return out;
}

// Deletes copies left unused for more than kEvictAfterFrames. That also clears entries whose
// object is gone, as nothing stamps them again; an object that comes back is simply uploaded anew.
// Programs and the offscreen target are kept.
void GlRenderer::Evict() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (frame_ - it->second.lastUsed > kEvictAfterFrames) {
      gl_.DeleteVertexArrays(1, &it->second.vao);
      gl_.DeleteBuffers(1, &it->second.vbo);
      gl_.DeleteBuffers(1, &it->second.ibo);
      // erase returns the next entry, so the loop steps forward only when it keeps one.
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (frame_ - it->second.lastUsed > kEvictAfterFrames) {
      if (it->second.id) gl_.DeleteTextures(1, &it->second.id);
      if (it->second.normal) gl_.DeleteTextures(1, &it->second.normal);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = terrainCache_.begin(); it != terrainCache_.end();) {
    if (frame_ - it->second.lastUsed > kEvictAfterFrames) {
      gl_.DeleteVertexArrays(1, &it->second.vao);
      gl_.DeleteBuffers(1, &it->second.vbo);
      gl_.DeleteBuffers(1, &it->second.ibo);
      gl_.DeleteTextures(3, it->second.textures);
      it = terrainCache_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace pradera
