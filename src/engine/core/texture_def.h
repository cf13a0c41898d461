#pragma once
// Generated textures (content/textures/*.json): a base colour with layers of soft noise, for
// grass, snow, dirt and the like. The renderer makes the pixels.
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

// Throws ContentError naming `file` and the place.
TextureDef ParseTexture(const nlohmann::json& j, const std::string& file);
}  // namespace pradera
