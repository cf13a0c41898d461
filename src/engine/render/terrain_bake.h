#pragma once
// The ground's layers baked for a cheap shader: the weighted blend of the layers' mean colours
// at the weight map's resolution, and the texture of the (up to) four layers that cover most
// of the field as brightness ratios in one tiling detail texture, with their weights beside.
// A pixel then reads three textures instead of two weight maps and eight layers.
#include <cstdint>
#include <vector>

#include "engine/core/texture_def.h"

namespace pradera {

struct TerrainBake {
  static constexpr int kSlots = 4;
  int res = 1;                       // weight cells per side
  std::vector<std::uint8_t> colour;  // res^2 RGBA: blended mean colour of every layer
  std::vector<std::uint8_t> slots;   // res^2 RGBA: share of each slot's layer in the cell
  int detailSize = 1;
  // detailSize^2 RGBA, one slot a channel: brightness over the layer's mean, 128 = 1.
  std::vector<std::uint8_t> detail;
  int slotLayer[kSlots] = {-1, -1, -1, -1};
};

// `weights` as Terrain::GetAlphamaps (index (z * res + x) * layers + layer), or empty for all of
// layer 0; `defs` one per layer, nullptr for an untextured (white) layer.
TerrainBake BakeTerrain(const std::vector<float>& weights, int res, const std::vector<const TextureDef*>& defs);

}  // namespace pradera
