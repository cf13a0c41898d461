#pragma once
// Icon sprites as vector shapes (content/icons/*.json); the renderer rasterises them.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/math.h"

namespace pradera {

struct IconShape {
  enum class Kind { Circle, Ellipse, Rect, Polygon, Line } kind = Kind::Circle;
  std::vector<Vec2> points;  // circle/ellipse: centre; rect: corner and size; polygon/line: points
  Vec2 radius{0, 0};         // circle/ellipse radii, rect corner radius in x
  bool filled = false, stroked = false;
  Color fill, stroke;
  float width = 0;  // stroke width, view units
};

struct IconDef {
  Vec2 view{100, 100};  // view box; y runs down, as in drawing programs
  std::vector<IconShape> shapes;
};

// Throws ContentError naming `file` and the shape.
IconDef ParseIcon(const nlohmann::json& j, const std::string& file);

}  // namespace pradera
