#include "engine/render/icon.h"

#include <algorithm>
#include <cmath>

#include "engine/render/content_values.h"

namespace pradera {
namespace {

std::vector<Vec2> ReadPoints(const nlohmann::json& v, const std::string& file, const std::string& place, std::size_t min) {
  if (!v.is_array() || v.size() < min)
    throw ContentError(file, place, "expected at least " + std::to_string(min) + " points [[x, y], ...]");
  std::vector<Vec2> pts;
  for (std::size_t i = 0; i < v.size(); ++i) pts.push_back(ReadVec2(v[i], file, place + "[" + std::to_string(i) + "]"));
  return pts;
}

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
  int kinds = 0;
  for (auto& [key, val] : j.items()) {
    const std::string at = place + "." + key;
    if (key == "circle") {
      auto n = ReadNumbers(val, file, at, 3, "[cx, cy, r]");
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
  if (s.kind == IconShape::Kind::Line) {
    if (s.filled) throw ContentError(file, place, "a line has a stroke, not a fill");
    s.stroked = true;
    if (s.width <= 0) s.width = 4;
  }
  if (!s.filled && !s.stroked) s.filled = true;  // a plain shape in white
  if (s.stroked && s.width <= 0) s.width = 4;
  return s;
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a;
  float t = glm::dot(ab, ab) > 0 ? std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + t * ab));
}

// Signed distance in view units: negative inside.
float Distance(const IconShape& s, Vec2 p) {
  switch (s.kind) {
    case IconShape::Kind::Circle: return glm::length(p - s.points[0]) - s.radius.x;
    case IconShape::Kind::Ellipse: {
      Vec2 q = (p - s.points[0]) / glm::max(s.radius, Vec2(1e-4f));
      return (glm::length(q) - 1) * std::min(s.radius.x, s.radius.y);
    }
    case IconShape::Kind::Rect: {
      Vec2 half = s.points[1] * 0.5f;
      float r = std::clamp(s.radius.x, 0.0f, std::min(std::fabs(half.x), std::fabs(half.y)));
      Vec2 q = glm::abs(p - (s.points[0] + half)) - glm::abs(half) + Vec2(r);
      return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
    }
    case IconShape::Kind::Polygon: {
      float d = 1e9f;
      bool inside = false;
      for (std::size_t i = 0, j = s.points.size() - 1; i < s.points.size(); j = i++) {
        Vec2 a = s.points[i], b = s.points[j];
        d = std::min(d, SegmentDistance(p, a, b));
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
      }
      return inside ? -d : d;
    }
    case IconShape::Kind::Line: {
      float d = 1e9f;
      for (std::size_t i = 1; i < s.points.size(); ++i) d = std::min(d, SegmentDistance(p, s.points[i - 1], s.points[i]));
      return d;
    }
  }
  return 1e9f;
}

void Over(float* dst, Color c, float coverage) {
  float a = c.a * coverage;
  if (a <= 0) return;
  float outA = a + dst[3] * (1 - a);
  const float src[3] = {c.r, c.g, c.b};
  for (int k = 0; k < 3; ++k) dst[k] = (src[k] * a + dst[k] * dst[3] * (1 - a)) / outA;
  dst[3] = outA;
}

}  // namespace

IconDef ParseIcon(const nlohmann::json& j, const std::string& file) {
  if (!j.is_object()) throw ContentError(file, "", "an icon must be an object with 'shapes'");
  IconDef icon;
  bool shapes = false;
  for (auto& [key, val] : j.items()) {
    if (key == "view") {
      icon.view = ReadVec2(val, file, key);
      if (icon.view.x <= 0 || icon.view.y <= 0) throw ContentError(file, key, "the view box must have a size");
    } else if (key == "shapes") {
      if (!val.is_array()) throw ContentError(file, key, "expected an array of shapes");
      for (std::size_t i = 0; i < val.size(); ++i)
        icon.shapes.push_back(ParseShape(val[i], file, "shapes[" + std::to_string(i) + "]"));
      shapes = true;
    } else if (key != "comment") {
      throw ContentError(file, key, "unknown key (view, shapes)");
    }
  }
  if (!shapes) throw ContentError(file, "", "an icon needs 'shapes'");
  return icon;
}

std::vector<std::uint8_t> RasterizeIcon(const IconDef& icon, int width, int height) {
  std::vector<float> px(static_cast<std::size_t>(width) * height * 4, 0.0f);
  const float unit = std::max(icon.view.x / width, icon.view.y / height);  // view units per pixel
  for (const IconShape& s : icon.shapes)
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        Vec2 p((x + 0.5f) * icon.view.x / width, (y + 0.5f) * icon.view.y / height);
        float d = Distance(s, p);
        float* dst = &px[(static_cast<std::size_t>(y) * width + x) * 4];
        if (s.filled && s.kind != IconShape::Kind::Line) Over(dst, s.fill, std::clamp(0.5f - d / unit, 0.0f, 1.0f));
        if (s.stroked) Over(dst, s.stroke, std::clamp(0.5f - (std::fabs(d) - s.width / 2) / unit, 0.0f, 1.0f));
      }
  std::vector<std::uint8_t> out(px.size());
  for (std::size_t i = 0; i < px.size(); ++i) out[i] = static_cast<std::uint8_t>(std::lround(std::clamp(px[i], 0.0f, 1.0f) * 255));
  return out;
}

}  // namespace pradera
