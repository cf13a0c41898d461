/*
 * Builds the vertices, normals, uvs and triangles of simple solids and ground sheets from a name.
 * Both public functions look the name up in one table of generators, which is made on first use.
 * The generator found appends to a Builder, and MakePrimitive then measures the bounds of the
 * result. The shape parts number their triangles from the vertex count they find on entry, so
 * several can share one Builder, as a cylinder does with its side and two caps.
 */
#include "engine/core/primitives.h"

#include <cmath>
#include <functional>
#include <map>
#include <vector>

namespace pradera {
namespace {

constexpr float kPi = 3.14159265358979f;
// Round enough for toy shapes, cheap enough for a field of them; the "_medium" and "_low"
// variants are for things seen from afar (level of detail).
struct Detail {
  // Slices go round the y axis; stacks run from pole to pole, so the cylinder and the cone use
  // only the slices.
  int slices = 24, stacks = 16;
};
// The stack counts stay even because Capsule halves them to find the equator: 7 would give 7 / 2 =
// 3 and split the body above it.
constexpr Detail kFull{24, 16}, kMedium{12, 8}, kLow{8, 6};

struct Builder {
  MeshData m;
  // Returns the new vertex's index. The three arrays grow together here, so one index fits them
  // all.
  std::uint32_t Add(Vec3 p, Vec3 n, Vec2 uv) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    return static_cast<std::uint32_t>(m.vertices.size() - 1);
  }
  void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) { m.indices.insert(m.indices.end(), {a, b, c}); }
};

// A box whose faces are `cells` x `cells` quads: 1 for the plain box, more for one that dents.
void Box(Builder& b, int cells) {
  const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const auto row = static_cast<std::uint32_t>(cells + 1);
  for (int a = 0; a < 3; ++a)
    for (float sign : {1.0f, -1.0f}) {
      // Faces share no vertices, so each keeps its own flat normal at the edges: the plain box has
      // 6 x 4 = 24 vertices, not 8.
      Vec3 n = axes[a] * sign;
      // Both n and u carry the sign, so it cancels in v, and u x v = n on both faces of an axis.
      // That is what lets one triangle order face outwards on all six.
      Vec3 u = axes[(a + 1) % 3] * sign, v = glm::cross(n, u);
      const auto base = static_cast<std::uint32_t>(b.m.vertices.size());
      for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) {
          float s = static_cast<float>(i) / cells, t = static_cast<float>(j) / cells;
          b.Add(0.5f * n + (s - 0.5f) * u + (t - 0.5f) * v, n, {s, t});
        }
      for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(cells); ++j)
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(cells); ++i) {
          std::uint32_t q = base + j * row + i;
          b.Tri(q, q + 1, q + row + 1);
          b.Tri(q, q + row + 1, q + row);
        }
    }
}

// Rings of a round body from top to bottom: each ring has a height offset and a polar angle.
// A sphere is one set of rings; a capsule splits them at the equator around a straight band.
void Rings(Builder& b, const std::vector<std::pair<float, float>>& rings, float radius, int slices) {
  const auto first = static_cast<std::uint32_t>(b.m.vertices.size());
  for (std::size_t i = 0; i < rings.size(); ++i) {
    auto [theta, offset] = rings[i];
    // One vertex more than there are slices: the last lies on the first but has u = 1 instead of
    // 0, so the texture does not run backwards across the seam.
    for (int j = 0; j <= slices; ++j) {
      float phi = 2 * kPi * j / slices;
      Vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
      b.Add(n * radius + Vec3(0, offset, 0), n,
            {static_cast<float>(j) / slices, 1.0f - static_cast<float>(i) / (rings.size() - 1)});
    }
  }
  const auto row = static_cast<std::uint32_t>(slices + 1);
  // Of the full sphere's 16 bands, the first and last give one triangle a slice and the other 14
  // give two: 24 x 30 = 720 triangles.
  for (std::uint32_t i = 0; i + 1 < rings.size(); ++i)
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(slices); ++j) {
      std::uint32_t a = first + i * row + j, c = a + row;
      if (i != 0) b.Tri(a, a + 1, c);                        // the top pole has no area
      if (i + 2 != rings.size()) b.Tri(a + 1, c + 1, c);     // nor the bottom one
    }
}

void Sphere(Builder& b, Detail d) {
  std::vector<std::pair<float, float>> rings;
  for (int i = 0; i <= d.stacks; ++i) rings.push_back({kPi * i / d.stacks, 0.0f});
  Rings(b, rings, 0.5f, d.slices);
}

// The equator ring is made twice, at offsets 0.5 and -0.5, and Rings joins the two copies into the
// straight band. With 16 stacks that is 9 + 9 = 18 rings, reaching from y = 1 to y = -1.
void Capsule(Builder& b, Detail d) {
  std::vector<std::pair<float, float>> rings;
  for (int i = 0; i <= d.stacks / 2; ++i) rings.push_back({kPi * i / d.stacks, 0.5f});
  for (int i = d.stacks / 2; i <= d.stacks; ++i) rings.push_back({kPi * i / d.stacks, -0.5f});
  Rings(b, rings, 0.5f, d.slices);
}

void Cap(Builder& b, float y, float radius, bool up, int slices) {
  Vec3 n(0, up ? 1.0f : -1.0f, 0);
  auto centre = b.Add({0, y, 0}, n, {0.5f, 0.5f});
  for (int j = 0; j <= slices; ++j) {
    float phi = 2 * kPi * j / slices;
    b.Add({radius * std::cos(phi), y, radius * std::sin(phi)}, n, {0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi)});
  }
  for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(slices); ++j) {
    std::uint32_t r = centre + 1 + j;
    // Growing phi turns from x towards z, which is clockwise seen from above, so the upper cap
    // takes its ring vertices in reverse.
    if (up) b.Tri(centre, r + 1, r);
    else b.Tri(centre, r, r + 1);
  }
}

// A side from a ring at `y0` with radius `r0` up to a ring at `y1` with radius `r1`.
void Side(Builder& b, float y0, float r0, float y1, float r1, int slices) {
  // How far the normal tilts up as the side narrows: 0 for the cylinder, (0.5 - 0) / 1 = 0.5 for
  // the cone. `y1` must lie above `y0`, or the division fails or the triangles face inwards.
  const float slope = (r0 - r1) / (y1 - y0);
  const auto first = static_cast<std::uint32_t>(b.m.vertices.size());
  for (int j = 0; j <= slices; ++j) {
    float phi = 2 * kPi * j / slices;
    Vec3 n = glm::normalize(Vec3(std::cos(phi), slope, std::sin(phi)));
    float u = static_cast<float>(j) / slices;
    b.Add({r0 * std::cos(phi), y0, r0 * std::sin(phi)}, n, {u, 0});
    b.Add({r1 * std::cos(phi), y1, r1 * std::sin(phi)}, n, {u, 1});
  }
  for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(slices); ++j) {
    // Bottom and top vertices alternate, so the next slice's pair is two further on.
    std::uint32_t bot = first + 2 * j, top = bot + 1;
    // With a top radius of 0 the upper vertices meet in one point and this triangle would have no
    // area. They stay separate vertices, each with the normal of its own direction.
    if (r1 > 0) b.Tri(bot, top, top + 2);
    b.Tri(bot, top + 2, bot + 2);
  }
}

void Ground(Builder& b, int cells) {
  const float size = 10;
  const auto row = static_cast<std::uint32_t>(cells + 1);
  for (int i = 0; i <= cells; ++i)
    for (int j = 0; j <= cells; ++j) {
      // `u` runs along x and `v` along z. A sheet of 10 cells has 11 x 11 = 121 vertices and uvs
      // from 0 to 10.
      float u = static_cast<float>(i) / cells, v = static_cast<float>(j) / cells;
      // One texture repeat per cell: ground textures tile instead of stretching.
      b.Add({size * (u - 0.5f), 0, size * (v - 0.5f)}, {0, 1, 0}, {u * cells, v * cells});
    }
  for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(cells); ++i)
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(cells); ++j) {
      std::uint32_t v00 = i * row + j, v01 = v00 + 1, v10 = v00 + row, v11 = v10 + 1;
      b.Tri(v00, v01, v10);
      b.Tri(v10, v01, v11);
    }
}

void Cylinder(Builder& b, Detail d) {
  Side(b, -1, 0.5f, 1, 0.5f, d.slices);
  Cap(b, 1, 0.5f, true, d.slices);
  Cap(b, -1, 0.5f, false, d.slices);
}

void Cone(Builder& b, Detail d) {
  Side(b, -0.5f, 0.5f, 0.5f, 0, d.slices);
  Cap(b, -0.5f, 0.5f, false, d.slices);
}

const std::map<std::string, std::function<void(Builder&)>>& Generators() {
  static const std::map<std::string, std::function<void(Builder&)>> kGenerators = [] {
    std::map<std::string, std::function<void(Builder&)>> g = {
        {"box", [](Builder& b) { Box(b, 1); }},
        {"box_fine", [](Builder& b) { Box(b, 8); }},
        {"plane", [](Builder& b) { Ground(b, 10); }},
        {"grid", [](Builder& b) { Ground(b, 40); }},
    };
    const std::pair<const char*, void (*)(Builder&, Detail)> round[] = {
        {"sphere", Sphere}, {"capsule", Capsule}, {"cylinder", Cylinder}, {"cone", Cone}};
    const std::pair<const char*, Detail> details[] = {{"", kFull}, {"_medium", kMedium}, {"_low", kLow}};
    // The captures copy `make` and `detail` because the stored functions outlive these local
    // arrays. Four shapes in three details make twelve names beside the four above.
    for (auto [name, make] : round)
      for (auto [suffix, detail] : details)
        g[std::string(name) + suffix] = [make = make, detail = detail](Builder& b) { make(b, detail); };
    return g;
  }();
  return kGenerators;
}

}  // namespace

bool IsPrimitive(const std::string& name) { return Generators().count(name) != 0; }

MeshData MakePrimitive(const std::string& name) {
  Builder b;
  b.m.name = name;
  auto it = Generators().find(name);
  // An unknown name still comes back on the mesh, which has no vertices.
  if (it == Generators().end()) return b.m;
  it->second(b);
  if (!b.m.vertices.empty()) {
    // The bounds start from a real vertex, not from zero, so they would be right for a shape away
    // from the origin too.
    b.m.boundsMin = b.m.boundsMax = b.m.vertices[0];
    for (const Vec3& v : b.m.vertices) {
      b.m.boundsMin = glm::min(b.m.boundsMin, v);
      b.m.boundsMax = glm::max(b.m.boundsMax, v);
    }
  }
  return b.m;
}

}  // namespace pradera
