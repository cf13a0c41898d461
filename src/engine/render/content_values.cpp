/*
 * Turns JSON values into numbers, vectors and colours, or throws a ContentError naming the file
 * and the place within it. The vector and colour readers pass each list element to ReadNumber with
 * its index added to the place, so an error points at the element itself.
 */
#include "engine/render/content_values.h"

#include <cstdlib>

namespace pradera {

float ReadNumber(const nlohmann::json& v, const std::string& file, const std::string& place) {
  if (!v.is_number()) throw ContentError(file, place, "expected a number");
  return v.get<float>();
}

Vec2 ReadVec2(const nlohmann::json& v, const std::string& file, const std::string& place) {
  if (!v.is_array() || v.size() != 2) throw ContentError(file, place, "expected [x, y]");
  return {ReadNumber(v[0], file, place + "[0]"), ReadNumber(v[1], file, place + "[1]")};
}

Color ReadColor(const nlohmann::json& v, const std::string& file, const std::string& place) {
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      char* end = nullptr;
      unsigned long bits = std::strtoul(s.c_str() + 1, &end, 16);
      if (*end == '\0') {
        // Six digits carry no alpha, so they move up a byte and gain ff: 336699 becomes 336699ff,
        // and the shifts below read both lengths as rrggbbaa.
        if (s.size() == 7) bits = (bits << 8) | 0xff;
        return {((bits >> 24) & 0xff) / 255.0f, ((bits >> 16) & 0xff) / 255.0f, ((bits >> 8) & 0xff) / 255.0f,
                (bits & 0xff) / 255.0f};
      }
    }
    throw ContentError(file, place, "bad colour '" + s + "' (expected #rrggbb)");
  }
  if (!v.is_array() || v.size() < 3 || v.size() > 4) throw ContentError(file, place, "expected a colour");
  // With three parts, alpha keeps the value Color starts with.
  Color c;
  float* parts[4] = {&c.r, &c.g, &c.b, &c.a};
  for (std::size_t i = 0; i < v.size(); ++i) {
    *parts[i] = ReadNumber(v[i], file, place + "[" + std::to_string(i) + "]");
    if (*parts[i] < 0 || *parts[i] > 1) throw ContentError(file, place, "colour parts run from 0 to 1");
  }
  return c;
}

}  // namespace pradera
