/*
 * Keeps a terrain's height grid and layer weights at sizes that match its resolutions, and samples
 * the ground height at a world position. Awake sets those sizes, which HeightAt's indexing relies
 * on.
 */
#include "platform/terrain.h"

#include <algorithm>
#include <cmath>

namespace pradera {

void Terrain::Awake() {
  resolution = std::max(2, resolution);
  alphamapResolution = std::max(1, alphamapResolution);
  // Keeps the heights already given, fills missing ones with 0 and cuts any surplus.
  heights.resize(static_cast<std::size_t>(resolution) * resolution, 0.0f);
  const std::size_t layers = std::max<std::size_t>(1, this->layers.size());
  if (weights_.empty()) {
    weights_.assign(static_cast<std::size_t>(alphamapResolution) * alphamapResolution * layers, 0.0f);
    // The weights of one map cell lie side by side, so this step gives the first layer full weight
    // everywhere.
    for (std::size_t i = 0; i < weights_.size(); i += layers) weights_[i] = 1;
  }
}

void Terrain::SetAlphamaps(std::vector<float> w) {
  const std::size_t layers = std::max<std::size_t>(1, this->layers.size());
  if (w.size() != static_cast<std::size_t>(alphamapResolution) * alphamapResolution * layers)
    ThrowMissing("weight map of " + std::to_string(w.size()) + " values for a terrain of " +
                 std::to_string(alphamapResolution) + "x" + std::to_string(alphamapResolution) + "x" + std::to_string(layers));
  weights_ = std::move(w);
  ++version;
}

float Terrain::HeightAt(float worldX, float worldZ) const {
  if (heights.empty()) return transform().position().y;
  Vec3 origin = transform().position();
  // Points outside take the edge's height. With size.x 100 and resolution 5, an offset of 30 gives
  // 1.2: column 1, u = 0.2.
  float fx = std::clamp((worldX - origin.x) / size.x, 0.0f, 1.0f) * static_cast<float>(resolution - 1);
  float fz = std::clamp((worldZ - origin.z) / size.z, 0.0f, 1.0f) * static_cast<float>(resolution - 1);
  int x0 = static_cast<int>(fx), z0 = static_cast<int>(fz);
  // On the far edge x0 is already the last column.
  int x1 = std::min(x0 + 1, resolution - 1), z1 = std::min(z0 + 1, resolution - 1);
  float u = fx - x0, v = fz - z0;
  auto h = [&](int x, int z) { return heights[static_cast<std::size_t>(z) * resolution + x]; };
  float top = h(x0, z0) + (h(x1, z0) - h(x0, z0)) * u;
  float bottom = h(x0, z1) + (h(x1, z1) - h(x0, z1)) * u;
  return origin.y + (top + (bottom - top) * v) * size.y;
}

}  // namespace pradera
