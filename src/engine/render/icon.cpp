/*
 * Turns an icon's vector shapes into pixels by measuring the distance from each pixel centre to
 * the shape and converting it into edge coverage. Shapes are blended in list order, so later ones
 * lie on top. Blending stays in floats and the finished picture is rounded to bytes once.
 */
#include "engine/render/icon.h"

#include <algorithm>
#include <cmath>

namespace pradera {
namespace {

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a;
  // A segment of zero length would divide by zero, so t stays 0 and the distance is to point a.
  float t = glm::dot(ab, ab) > 0 ? std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + t * ab));
}

// Signed distance in view units: negative inside.
float Distance(const IconShape& s, Vec2 p) {
  switch (s.kind) {
    case IconShape::Kind::Circle: return glm::length(p - s.points[0]) - s.radius.x;
    case IconShape::Kind::Ellipse: {
      Vec2 q = (p - s.points[0]) / glm::max(s.radius, Vec2(1e-4f));
      // Zero on the outline but only an estimate elsewhere: with radii 4 and 2, a point 4 beyond
      // the long end measures 2.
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
        // Each edge crossed by a ray towards +x flips inside; the first test also drops horizontal
        // edges, which would divide by zero.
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
  // Colours are stored unmultiplied, so each is weighted by its alpha and the sum divided by outA,
  // which the early return keeps above zero.
  for (int k = 0; k < 3; ++k) dst[k] = (src[k] * a + dst[k] * dst[3] * (1 - a)) / outA;
  dst[3] = outA;
}

}  // namespace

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
        // The stroke straddles the outline, half its width on each side, and goes on after the
        // fill to cover the fill's soft edge.
        if (s.stroked) Over(dst, s.stroke, std::clamp(0.5f - (std::fabs(d) - s.width / 2) / unit, 0.0f, 1.0f));
      }
  std::vector<std::uint8_t> out(px.size());
  for (std::size_t i = 0; i < px.size(); ++i) out[i] = static_cast<std::uint8_t>(std::lround(std::clamp(px[i], 0.0f, 1.0f) * 255));
  return out;
}

}  // namespace pradera
