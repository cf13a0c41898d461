/*
 * Computes a height function over the field and samples it twice when the component awakes: once
 * for the terrain's height grid, once for the weights of its paint layers. Both passes use the
 * same function, so snow follows the real hill tops. Objects listed in the scene are set down
 * last, because their height is read from the finished grid.
 */
#include "driving/campo.h"

#include <algorithm>
#include <cmath>

namespace pradera {
namespace {

// Height of all flat ground; the snow limits are counted from it too.
constexpr float kBase = 0.3f;
constexpr float kTau = 6.2831853f;

// Eases from 0 at edge0 to 1 at edge1 with no kink at either end; halfway gives 0.5.
float Smooth(float edge0, float edge1, float x) {
  float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

}  // namespace

void Campo::Describe(Schema<Campo>& s) {
  s.Field("colinas", &Campo::colinas).Field("patio", &Campo::patio).Field("radioPatio", &Campo::radioPatio);
  s.Field("radioCamino", &Campo::radioCamino).Field("borde", &Campo::borde).Field("apoyar", &Campo::apoyar);
}

float Campo::Altura(float x, float z, Vec2 size) const {
  // The waves stay within about -0.28 to 0.28, so adding 0.3 below keeps the hills from sinking
  // under kBase.
  float hills = 0.16f * std::sin(kTau * x / 190 + 0.7f) * std::sin(kTau * z / 230 + 1.3f) +
                0.07f * std::sin(kTau * (x + z) / 97) + 0.1f * (mathf::PerlinNoise(x / 55, z / 55) - 0.5f);
  float edge = std::min(std::min(x, size.x - x), std::min(z, size.y - z));
  float yard = glm::length(Vec2(x, z) - patio);
  // Either factor at 0 flattens the ground: on the outer edge, or inside the yard. With radioPatio
  // 28 the hills reach full height 70 from the centre.
  float keep = Smooth(0, borde, edge) * Smooth(radioPatio, radioPatio * 2.5f, yard);
  return kBase + (hills + 0.3f) * colinas * keep;
}

void Campo::Awake() {
  Terrain& t = Get<Terrain>();
  const int res = std::max(2, t.resolution);
  const Vec2 size(t.size.x, t.size.z);
  t.heights.assign(static_cast<std::size_t>(res) * res, kBase);
  // Dividing by res - 1 puts the first and last samples exactly on the terrain's edges; res is at
  // least 2, so it is never 0.
  for (int z = 0; z < res; ++z)
    for (int x = 0; x < res; ++x)
      t.heights[static_cast<std::size_t>(z) * res + x] = Altura(size.x * x / (res - 1), size.y * z / (res - 1), size);

  // Layers: 0 grass, 1 dry grass, 2 earth, 3 path, 4 snow.
  const int layers = t.layerCount();
  // Too few layers to paint: the heights stand and the objects are still set down.
  if (layers < 5) return PlaceOnGround(t);
  const int ares = std::max(1, t.alphamapResolution);
  std::vector<float> w(static_cast<std::size_t>(ares) * ares * layers, 0.0f);
  for (int z = 0; z < ares; ++z)
    for (int x = 0; x < ares; ++x) {
      // Weights are taken at cell centres, hence the half step.
      const float wx = size.x * (x + 0.5f) / ares, wz = size.y * (z + 0.5f) / ares;
      const float h = Altura(wx, wz, size);
      const float yard = glm::length(Vec2(wx, wz) - patio);
      float path = 1 - Smooth(3, 7, std::abs(yard - radioCamino));
      // The lane from the farmyard to the ring, towards +z.
      path = std::max(path, (1 - Smooth(3, 7, std::abs(wx - patio.x))) * (wz > patio.y ? 1.0f : 0.0f) *
                                (1 - Smooth(radioCamino, radioCamino + 4, wz - patio.y)));
      float earth = 1 - Smooth(radioPatio * 0.6f, radioPatio, yard);
      float snow = Smooth(kBase + 0.45f, kBase + 0.5f, h);
      float dry = Smooth(0.55f, 0.7f, mathf::PerlinNoise(wx / 40 + 17, wz / 40 + 5));
      float* cell = &w[(static_cast<std::size_t>(z) * ares + x) * layers];
      // Path takes its share first, then earth, snow and dry grass from what remains, and grass
      // gets the rest, so each cell sums to 1. Path 0.5 and earth 1 give 0.5 each and leave
      // nothing for the others.
      cell[3] = path;
      cell[2] = earth * (1 - path);
      float rest = std::max(0.0f, 1 - cell[2] - cell[3]);
      cell[4] = snow * rest;
      rest -= cell[4];
      cell[1] = dry * rest;
      cell[0] = rest - cell[1];
    }
  t.SetAlphamaps(std::move(w));
  PlaceOnGround(t);
}

void Campo::PlaceOnGround(const Terrain& t) {
  for (GameObject o : apoyar) {
    Vec3 p = o.transform().position();
    o.transform().SetPosition(Vec3(p.x, t.HeightAt(p.x, p.z), p.z));
  }
}

}  // namespace pradera
