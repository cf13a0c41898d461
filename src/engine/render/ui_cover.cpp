#include "engine/render/ui_cover.h"

#include <algorithm>
#include <cmath>

#include "engine/render/asset_defs.h"

namespace pradera {
namespace {

// Kept clear of the outline's soft pixels, and of the pixel beside them that edge smoothing
// reads.
constexpr float kMarginPx = 2;

ScreenRect Inset(const ScreenRect& r, float dx, float dy) { return {r.x + dx, r.y + dy, r.w - 2 * dx, r.h - 2 * dy}; }

ScreenRect Intersect(const ScreenRect& a, const ScreenRect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

float OpaqueShare(const std::vector<std::uint8_t>& rgba, int w, int h) {
  if (w <= 0 || h <= 0 || rgba.size() < static_cast<std::size_t>(w) * h * 4) return 0;
  // Counts of see-through pixels above and left of each corner, so any rectangle is checked at once.
  const int stride = w + 1;
  std::vector<int> open(static_cast<std::size_t>(stride) * (h + 1), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      open[(y + 1) * stride + x + 1] = (rgba[(static_cast<std::size_t>(y) * w + x) * 4 + 3] < 255) +
                                       open[y * stride + x + 1] + open[(y + 1) * stride + x] - open[y * stride + x];
  auto opaque = [&](float s) {
    const int x0 = static_cast<int>(std::floor(w * (1 - s) / 2)), x1 = w - x0;
    const int y0 = static_cast<int>(std::floor(h * (1 - s) / 2)), y1 = h - y0;
    return open[y1 * stride + x1] - open[y0 * stride + x1] - open[y1 * stride + x0] + open[y0 * stride + x0] == 0;
  };
  constexpr int kSteps = 64;
  int best = 0;
  while (best < kSteps && opaque(static_cast<float>(best + 1) / kSteps)) ++best;
  return static_cast<float>(best) / kSteps;
}

ScreenRect FitIcon(const ScreenRect& rect, const IconDef* def) {
  ScreenRect r = rect;
  if (!def || def->view.x <= 0 || def->view.y <= 0) return r;
  const float aspect = def->view.x / def->view.y;
  if (r.w / r.h > aspect) r.x += (r.w - r.h * aspect) / 2, r.w = r.h * aspect;
  else r.y += (r.h - r.w / aspect) / 2, r.h = r.w / aspect;
  return r;
}

std::vector<ScreenRect> CoveredRects(const std::vector<UiDraw>& ui,
                                     const std::function<float(const UiDraw&, float)>& shareOf) {
  std::vector<ScreenRect> out;
  for (const UiDraw& d : ui) {
    if (d.kind == UiDraw::Kind::Label || d.color.a < 0.999f || d.rect.w <= 0 || d.rect.h <= 0) continue;
    // Fill bars show only the left part of their picture.
    const float fill = std::clamp(d.clip.w / d.rect.w, 0.0f, 1.0f);
    ScreenRect whole = d.rect, inside;
    if (d.kind == UiDraw::Kind::Icon) whole = FitIcon(d.rect, d.sprite ? IconDefOf(*d.sprite) : nullptr);
    if (d.sprite) {
      const float s = shareOf(d, std::max(whole.w, whole.h));
      inside = Inset(whole, whole.w * (1 - s) / 2 + kMarginPx, whole.h * (1 - s) / 2 + kMarginPx);
    } else {
      // A rounded panel: the corner arcs stay outside a rectangle inset by 0.3 of their radius.
      const float radius = std::min(whole.w, whole.h) / 2 * d.roundness;
      inside = Inset(whole, radius * 0.3f + kMarginPx, radius * 0.3f + kMarginPx);
    }
    ScreenRect shown = whole;
    shown.w *= fill;
    inside = Intersect(inside, shown);
    if (inside.w > 0 && inside.h > 0) out.push_back(inside);
  }
  return out;
}

}  // namespace pradera
