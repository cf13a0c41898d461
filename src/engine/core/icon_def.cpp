/*
 * Reads an icon's JSON into shapes and throws ContentError at the first thing it does not accept,
 * so a caller gets a whole icon or none. ParseIcon goes through the top-level keys and passes each
 * shape to ParseShape, which relies on the small readers for lengths and numbers. The place string
 * grows on the way down, so an error can point to a spot such as shapes[2].circle[1]. Size limits
 * are checked here too, before anything is drawn.
 */
#include "engine/core/icon_def.h"

#include "engine/core/assets_library.h"
#include "engine/core/content_error.h"
#include "engine/core/content_limits.h"

namespace pradera {
namespace {

Vec2 ReadVec2(const nlohmann::json& v, const std::string& file, const std::string& place) {
  if (!v.is_array() || v.size() != 2) throw ContentError(file, place, "expected [x, y]");
  return {ReadNumber(v[0], file, place + "[0]"), ReadNumber(v[1], file, place + "[1]")};
}

// `min` is the fewest points that make the shape: 3 for a polygon, 2 for a line. The upper limit
// is checked before the points are read, so an oversized list costs no parsing.
std::vector<Vec2> ReadPoints(const nlohmann::json& v, const std::string& file, const std::string& place, std::size_t min) {
  if (!v.is_array() || v.size() < min)
    throw ContentError(file, place, "expected at least " + std::to_string(min) + " points [[x, y], ...]");
  if (v.size() > kMaxIconPoints) throw ContentError(file, place, "more than " + std::to_string(kMaxIconPoints) + " points");
  std::vector<Vec2> pts;
  for (std::size_t i = 0; i < v.size(); ++i) pts.push_back(ReadVec2(v[i], file, place + "[" + std::to_string(i) + "]"));
  return pts;
}

// The length must match exactly, which lets callers index the result up to n - 1 unchecked.
// `shape` is only the wording for the error.
std::vector<float> ReadNumbers(const nlohmann::json& v, const std::string& file, const std::string& place, std::size_t n,
                               const char* shape) {
  if (!v.is_array() || v.size() != n) throw ContentError(file, place, std::string("expected ") + shape);
  std::vector<float> out;
  for (std::size_t i = 0; i < n; ++i) out.push_back(ReadNumber(v[i], file, place + "[" + std::to_string(i) + "]"));
  return out;
}

IconShape ParseShape(const nlohmann::json& j, const std::string& file, const std::string& place) {
  if (!j.is_object()) throw ContentError(file, place, "a shape must be an object");
  IconShape s;
  // Counts the geometry keys, since each one overwrites kind and points: a shape with both circle
  // and rect reaches 2 and is refused, as is one with none.
  int kinds = 0;
  for (auto& [key, val] : j.items()) {
    const std::string at = place + "." + key;
    if (key == "circle") {
      auto n = ReadNumbers(val, file, at, 3, "[cx, cy, r]");
      // One r fills both radii: [50, 50, 20] becomes centre (50, 50) and radius (20, 20).
      s.kind = IconShape::Kind::Circle, s.points = {{n[0], n[1]}}, s.radius = {n[2], n[2]}, ++kinds;
    } else if (key == "ellipse") {
      auto n = ReadNumbers(val, file, at, 4, "[cx, cy, rx, ry]");
      s.kind = IconShape::Kind::Ellipse, s.points = {{n[0], n[1]}}, s.radius = {n[2], n[3]}, ++kinds;
    } else if (key == "rect") {
      auto n = ReadNumbers(val, file, at, 4, "[x, y, w, h]");
      s.kind = IconShape::Kind::Rect, s.points = {{n[0], n[1]}, {n[2], n[3]}}, ++kinds;
    } else if (key == "polygon") {
      s.kind = IconShape::Kind::Polygon, s.points = ReadPoints(val, file, at, 3), ++kinds;
    } else if (key == "line") {
      s.kind = IconShape::Kind::Line, s.points = ReadPoints(val, file, at, 2), ++kinds;
    } else if (key == "radius") {
      s.radius.x = ReadNumber(val, file, at);
    } else if (key == "fill") {
      s.fill = ReadColor(val, file, at), s.filled = true;
    } else if (key == "stroke") {
      s.stroke = ReadColor(val, file, at), s.stroked = true;
    } else if (key == "width") {
      s.width = ReadNumber(val, file, at);
    } else {
      throw ContentError(file, at, "unknown key (circle, ellipse, rect, polygon, line, radius, fill, stroke, width)");
    }
  }
  if (kinds != 1) throw ContentError(file, place, "a shape needs exactly one of circle, ellipse, rect, polygon, line");
  // These defaults wait until all keys are read, because fill, stroke and width may come before or
  // after the geometry. A line with nothing else gets a stroke of width 4.
  if (s.kind == IconShape::Kind::Line) {
    if (s.filled) throw ContentError(file, place, "a line has a stroke, not a fill");
    s.stroked = true;
    if (s.width <= 0) s.width = 4;
  }
  if (!s.filled && !s.stroked) s.filled = true;  // a plain shape in white
  // A width alone does not switch the stroke on: a circle with only a width is filled and has no
  // outline.
  if (s.stroked && s.width <= 0) s.width = 4;
  return s;
}

}  // namespace

IconDef ParseIcon(const nlohmann::json& j, const std::string& file) {
  if (!j.is_object()) throw ContentError(file, "", "an icon must be an object with 'shapes'");
  IconDef icon;
  // Tells a missing list from an empty one: "shapes": [] is accepted and gives an icon with
  // nothing in it.
  bool shapes = false;
  for (auto& [key, val] : j.items()) {
    if (key == "view") {
      icon.view = ReadVec2(val, file, key);
      // Zero and negative sizes are refused; without the key the default view box of the struct
      // stays.
      if (icon.view.x <= 0 || icon.view.y <= 0) throw ContentError(file, key, "the view box must have a size");
    } else if (key == "shapes") {
      if (!val.is_array()) throw ContentError(file, key, "expected an array of shapes");
      if (val.size() > kMaxIconShapes) throw ContentError(file, key, "more than " + std::to_string(kMaxIconShapes) + " shapes");
      double cost = 0;  // distance evaluations per pixel
      for (std::size_t i = 0; i < val.size(); ++i) {
        icon.shapes.push_back(ParseShape(val[i], file, "shapes[" + std::to_string(i) + "]"));
        const IconShape& s = icon.shapes.back();
        // A polygon or line costs one evaluation per point, any other shape one in all: a 12-point
        // polygon and a circle make 13.
        cost += s.kind == IconShape::Kind::Polygon || s.kind == IconShape::Kind::Line ? static_cast<double>(s.points.size()) : 1.0;
      }
      // Work is judged at a square of kMaxIconPixels a side. This bounds the sum over all shapes,
      // which the limits on shapes and on points per shape do not do by themselves.
      const double pixels = static_cast<double>(kMaxIconPixels) * kMaxIconPixels;
      if (pixels * cost > kMaxIconWork)
        throw ContentError(file, key, "too much to draw: " + std::to_string(static_cast<long>(cost)) + " points (round shapes count one) at " +
                                          std::to_string(kMaxIconPixels) + " px; at most " +
                                          std::to_string(static_cast<long>(kMaxIconWork / pixels)));
      shapes = true;
    } else if (key != "comment") {
      // Refusing unknown keys brings a misspelt one to light instead of silently dropping it;
      // "comment" is let through for notes.
      throw ContentError(file, key, "unknown key (view, shapes)");
    }
  }
  if (!shapes) throw ContentError(file, "", "an icon needs 'shapes'");
  return icon;
}

}  // namespace pradera
