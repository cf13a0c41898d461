#include "engine/core/ui_layout.h"

#include <algorithm>

namespace pradera {

float PixelsPerMm(int screenW, int screenH) {
  // Across and up as on the phone held sideways, whichever way the window stands: a portrait
  // window shows the sideways layout whole, smaller, instead of piling its corners together.
  const float across = static_cast<float>(std::max(1, screenW)), up = static_cast<float>(std::max(1, screenH));
  return std::min(up / kReferenceMm, across / kReferenceLongMm);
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
