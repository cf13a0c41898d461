#include "engine/core/ui_layout.h"

#include <algorithm>

namespace pradera {

float PixelsPerMm(int screenW, int screenH) {
  const float shortSide = static_cast<float>(std::max(1, std::min(screenW, screenH)));
  const float longSide = static_cast<float>(std::max(1, std::max(screenW, screenH)));
  return std::min(shortSide / kReferenceMm, longSide / kReferenceLongMm);
}

ScreenRect Place(const UiRect& r, const ScreenRect& parent, float pxPerMm) {
  ScreenRect out;
  out.w = r.size.x > 0 ? r.size.x * pxPerMm : parent.w;
  out.h = r.size.y > 0 ? r.size.y * pxPerMm : parent.h;
  out.x = parent.x + r.anchor.x * parent.w + r.offset.x * pxPerMm - r.pivot.x * out.w;
  out.y = parent.y + r.anchor.y * parent.h + r.offset.y * pxPerMm - r.pivot.y * out.h;
  return out;
}

}  // namespace pradera
