/*
 * Generates each layer's pixels and mean colour, ranks the layers by total weight, and from that
 * ranking writes the colour, slot and detail images. The ranking has to come first, because the
 * later passes find a layer's channel through the slot tables it fills. Channel s means the same
 * layer in the slot shares and in the detail image, so the two can be multiplied channel by
 * channel.
 */
#include "engine/render/terrain_bake.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/render/texture_gen.h"

namespace pradera {
namespace {

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
float Luma(float r, float g, float b) { return 0.299f * r + 0.587f * g + 0.114f * b; }

}  // namespace

TerrainBake BakeTerrain(const std::vector<float>& weights, int res, const std::vector<const TextureDef*>& defs) {
  TerrainBake b;
  b.res = std::max(1, res);
  const int layers = static_cast<int>(defs.size());
  const std::size_t cells = static_cast<std::size_t>(b.res) * b.res;
  // Weights of any other size, not just empty ones, count as absent: this keeps the indexing below
  // in range and gives every cell wholly to layer 0.
  const bool haveWeights = layers > 0 && weights.size() == cells * layers;
  auto weight = [&](std::size_t cell, int layer) {
    return haveWeights ? std::max(0.0f, weights[cell * layers + layer]) : (layer == 0 ? 1.0f : 0.0f);
  };

  std::vector<std::vector<std::uint8_t>> pixels(layers);
  std::vector<Color> mean(layers, Color{1, 1, 1, 1});
  for (int l = 0; l < layers; ++l)
    if (defs[l]) pixels[l] = GenerateTexture(*defs[l]), mean[l] = AverageColor(pixels[l]);

  // The slots go to the layers with the most weight over the field; the rest keep their colour.
  std::vector<double> total(layers, 0.0);
  for (std::size_t c = 0; c < cells; ++c)
    for (int l = 0; l < layers; ++l) total[l] += weight(c, l);
  std::vector<int> order(layers);
  std::iota(order.begin(), order.end(), 0);
  // Stable, so equal totals keep the lower layer first: totals 2, 5, 5 give the order 1, 2, 0.
  std::stable_sort(order.begin(), order.end(), [&](int a, int c) { return total[a] > total[c]; });
  std::vector<int> slotOf(layers, -1);
  for (int s = 0; s < TerrainBake::kSlots && s < layers; ++s)
    if (total[order[s]] > 0) b.slotLayer[s] = order[s], slotOf[order[s]] = s;

  b.colour.assign(cells * 4, 255);
  b.slots.assign(cells * 4, 0);
  for (std::size_t c = 0; c < cells; ++c) {
    float sum = 0;
    for (int l = 0; l < layers; ++l) sum += weight(c, l);
    const bool bare = sum <= 0.001f;  // nothing painted: the first layer, as the weights' default
    float rgb[3] = {0, 0, 0};
    for (int l = 0; l < layers; ++l) {
      // Shares are normalised, so weights 1 and 3 become 0.25 and 0.75, stored as 64 and 191. A
      // layer without a slot still tints the colour.
      const float w = bare ? (l == 0 ? 1.0f : 0.0f) : weight(c, l) / sum;
      if (w <= 0) continue;
      rgb[0] += mean[l].r * w, rgb[1] += mean[l].g * w, rgb[2] += mean[l].b * w;
      if (slotOf[l] >= 0) b.slots[c * 4 + slotOf[l]] = Byte(w);
    }
    if (layers > 0)
      for (int k = 0; k < 3; ++k) b.colour[c * 4 + k] = Byte(rgb[k]);
  }

  for (int s = 0; s < TerrainBake::kSlots; ++s)
    if (b.slotLayer[s] >= 0 && defs[b.slotLayer[s]]) b.detailSize = std::max(b.detailSize, defs[b.slotLayer[s]]->size);
  const int n = b.detailSize;
  // 128 is neutral, so empty slots and the layers skipped below leave the brightness unchanged.
  b.detail.assign(static_cast<std::size_t>(n) * n * 4, 128);
  for (int s = 0; s < TerrainBake::kSlots; ++s) {
    const int l = b.slotLayer[s];
    if (l < 0 || !defs[l]) continue;
    const int size = defs[l]->size;
    const float meanLuma = Luma(mean[l].r, mean[l].g, mean[l].b);
    // A nearly black mean would make the ratio below blow up.
    if (size <= 0 || meanLuma < 1e-3f) continue;
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        // A smaller layer repeats over the detail's tile as it would over its own.
        const std::uint8_t* p = &pixels[l][(static_cast<std::size_t>(y * size / n) * size + x * size / n) * 4];
        // A texel of 0.6 over a mean of 0.4 is 1.5, stored as 192; ratios from about 2 up clip at
        // 255.
        const float ratio = Luma(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f) / meanLuma;
        b.detail[(static_cast<std::size_t>(y) * n + x) * 4 + s] =
            static_cast<std::uint8_t>(std::lround(std::clamp(ratio * 128.0f, 0.0f, 255.0f)));
      }
  }
  return b;
}

}  // namespace pradera
