#pragma once
#include <vector>

#include "platform/assets.h"
#include "platform/component.h"

namespace pradera {

// A square terrain: heights on a grid and, per cell, one weight for each texture layer.
class Terrain : public Component {
 public:
  int resolution = 65;         // height samples per side
  int alphamapResolution = 64; // weight cells per side
  Vec3 size{100, 10, 100};     // world extent; heights are 0..1 of size.y
  std::vector<Texture> layers; // at least five for the painted fields
  std::vector<float> heights;  // resolution * resolution, row-major (z rows, x columns)

  int layerCount() const { return static_cast<int>(layers.size()); }
  // Weights, alphamapResolution^2 * layerCount, index (z * res + x) * layers + layer.
  const std::vector<float>& GetAlphamaps() const { return weights_; }
  void SetAlphamaps(std::vector<float> w);
  float HeightAt(float worldX, float worldZ) const;
  std::uint64_t version = 0;

  void Awake() override;

 private:
  std::vector<float> weights_;
};

}  // namespace pradera
