#include "engine/core/texture_def.h"

#include <algorithm>
#include <cmath>

#include "engine/core/assets_library.h"
#include "engine/core/content_error.h"

namespace pradera {

TextureDef ParseTexture(const nlohmann::json& j, const std::string& file) {
  if (!j.is_object()) throw ContentError(file, "", "a texture must be an object");
  TextureDef t;
  for (auto& [key, val] : j.items()) {
    if (key == "size") {
      float s = ReadNumber(val, file, key);
      if (s < 1 || s > 1024) throw ContentError(file, key, "size runs from 1 to 1024");
      t.size = static_cast<int>(s);
    } else if (key == "color") {
      t.color = ReadColor(val, file, key);
    } else if (key == "layers") {
      if (!val.is_array()) throw ContentError(file, key, "expected an array of noise layers");
      for (std::size_t i = 0; i < val.size(); ++i) {
        const std::string place = "layers[" + std::to_string(i) + "]";
        if (!val[i].is_object()) throw ContentError(file, place, "a layer must be an object");
        NoiseLayer l;
        for (auto& [k, v] : val[i].items()) {
          const std::string at = place + "." + k;
          if (k == "color") l.color = ReadColor(v, file, at);
          else if (k == "scale") l.scale = std::max(1.0f, std::round(ReadNumber(v, file, at)));
          else if (k == "amount") l.amount = std::clamp(ReadNumber(v, file, at), 0.0f, 1.0f);
          else if (k == "octaves") l.octaves = std::clamp(static_cast<int>(ReadNumber(v, file, at)), 1, 6);
          else throw ContentError(file, at, "unknown key (color, scale, amount, octaves)");
        }
        t.layers.push_back(l);
      }
    } else if (key != "comment") {
      throw ContentError(file, key, "unknown key (size, color, layers)");
    }
  }
  return t;
}

}  // namespace pradera
