/*
 * Turns the JSON of a texture into a TextureDef: a size, a base colour and a list of noise layers.
 * Values are checked key by key, and the cost of the whole is checked once everything is known.
 * Keys that are absent keep the defaults of TextureDef and NoiseLayer.
 */
#include "engine/core/texture_def.h"

#include <algorithm>
#include <cmath>

#include "engine/core/assets_library.h"
#include "engine/core/content_error.h"
#include "engine/core/content_limits.h"

namespace pradera {

TextureDef ParseTexture(const nlohmann::json& j, const std::string& file) {
  if (!j.is_object()) throw ContentError(file, "", "a texture must be an object");
  TextureDef t;
  for (auto& [key, val] : j.items()) {
    if (key == "size") {
      float s = ReadNumber(val, file, key);
      if (s < 1 || s > 1024) throw ContentError(file, key, "size runs from 1 to 1024");
      // The cast drops a fraction: 300.7 becomes 300.
      t.size = static_cast<int>(s);
    } else if (key == "color") {
      t.color = ReadColor(val, file, key);
    } else if (key == "layers") {
      if (!val.is_array()) throw ContentError(file, key, "expected an array of noise layers");
      if (val.size() > kMaxTextureLayers) throw ContentError(file, key, "more than " + std::to_string(kMaxTextureLayers) + " layers");
      for (std::size_t i = 0; i < val.size(); ++i) {
        const std::string place = "layers[" + std::to_string(i) + "]";
        if (!val[i].is_object()) throw ContentError(file, place, "a layer must be an object");
        NoiseLayer l;
        // scale and amount are pulled into range, so a scale of 0.2 rounds to 0 and becomes 1, but
        // a bad octaves value is an error.
        for (auto& [k, v] : val[i].items()) {
          const std::string at = place + "." + k;
          if (k == "color") l.color = ReadColor(v, file, at);
          else if (k == "scale") l.scale = std::clamp(std::round(ReadNumber(v, file, at)), 1.0f, 4096.0f);
          else if (k == "amount") l.amount = std::clamp(ReadNumber(v, file, at), 0.0f, 1.0f);
          else if (k == "octaves") {
            const float o = ReadNumber(v, file, at);
            // The second test refuses fractions such as 2.5, which the cast would cut silently.
            if (!(o >= 1 && o <= kMaxTextureOctaves) || o != std::round(o))
              throw ContentError(file, at, "octaves run from 1 to " + std::to_string(kMaxTextureOctaves));
            l.octaves = static_cast<int>(o);
          }
          else throw ContentError(file, at, "unknown key (color, scale, amount, octaves)");
        }
        t.layers.push_back(l);
      }
    } else if (key != "comment") {
      throw ContentError(file, key, "unknown key (size, color, layers)");
    }
  }
  // Summed after the loop, since size and layers may come in either order. Size 256 with layers of
  // 4 and 2 octaves costs 65536 * 6 = 393216.
  double work = 0;
  for (const NoiseLayer& l : t.layers) work += static_cast<double>(t.size) * t.size * l.octaves;
  if (work > kMaxTextureWork) throw ContentError(file, "layers", "too much noise to generate: lower the size, layers or octaves");
  return t;
}

}  // namespace pradera
