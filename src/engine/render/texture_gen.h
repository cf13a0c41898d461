#pragma once
// Generated textures (content/textures/*.json): a base colour with layers of soft noise, for
// grass, snow, dirt and the like. Noise wraps at the edges, so the texture tiles.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/math.h"

namespace pradera {

struct NoiseLayer {
  Color color;
  float scale = 4;    // features across the texture
  float amount = 0.5f;  // how far the noise pulls the base towards the colour, 0..1
  int octaves = 1;
};

struct TextureDef {
  int size = 64;
  Color color;
  std::vector<NoiseLayer> layers;
};

TextureDef ParseTexture(const nlohmann::json& j, const std::string& file);
std::vector<std::uint8_t> GenerateTexture(const TextureDef& def);  // size * size RGBA
Color AverageColor(const std::vector<std::uint8_t>& rgba);

}  // namespace pradera
