/*
 * Lays out the interface and answers which button a point on the screen hits. PlaceUi computes the
 * rectangles, LayOutUi keeps the active ones, and TouchSpots gathers the buttons in that order, so
 * SpotAt and Reachable can take a later spot as lying on top.
 */
#include "engine/core/ui_touch.h"

#include <unordered_map>

#include "engine/core/device_view.h"
#include "engine/core/ui_pops.h"
#include "platform/ui.h"

namespace pradera {

namespace {

// Grown by (kx, ky) about the point `about` of the rectangle (0..1 on each side).
ScreenRect Grown(const ScreenRect& r, float kx, float ky, Vec2 about = {0.5f, 0.5f}) {
  // The point `about` stays where it is: a width of 100 grown by 1.2 about 0.5 becomes 120 and
  // starts 10 further left.
  return {r.x + r.w * (1 - kx) * about.x, r.y + r.h * (1 - ky) * about.y, r.w * kx, r.h * ky};
}

}  // namespace

void PlaceUi(DeviceView& e, int width, int height, const std::function<void(const UiPlaced&)>& f) {
  const float mm = PixelsPerMm(width, height);
  const ScreenRect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
  struct Placed {
    ScreenRect rect;
    float grow = 1;
  };
  std::unordered_map<std::uint32_t, Placed> placed;
  auto parentOf = [&](const SceneObject& o) -> Placed {
    // Ancestors without a UiRect are passed over. Only elements already visited are in the map, so
    // a parent must come before its children in e.objects() to be found.
    for (SceneObject* p = e.Resolve(o.parent); p; p = e.Resolve(p->parent))
      if (auto it = placed.find(p->id.index); it != placed.end()) return it->second;
    return {screen, 1};
  };
  for (ObjectId id : e.objects()) {
    SceneObject* o = e.Resolve(id);
    if (!o || o->removed) continue;
    auto* ui = FirstOf<UiRect>(*o);
    if (!ui) continue;
    const Placed parent = parentOf(*o);
    const float pop = e.uiPops().Growth(id), sx = o->localScale.x, sy = o->localScale.y;
    const ScreenRect r = Grown(Grown(Place(*ui, parent.rect, mm * parent.grow), sx, sy, ui->pivot), pop, pop);
    const float grow = parent.grow * sx * pop;
    placed[id.index] = {r, grow};
    f({*o, *ui, r, grow, e.ActiveInHierarchy(*o)});
  }
}

void LayOutUi(DeviceView& e, int width, int height,
              const std::function<void(SceneObject& o, const UiRect& ui, const ScreenRect& r)>& f) {
  PlaceUi(e, width, height, [&](const UiPlaced& p) {
    if (p.active) f(p.object, p.ui, p.rect);
  });
}

void AddTouchSpot(std::vector<ButtonSpot>& spots, SceneObject& o, const ScreenRect& r, const ScreenRect& screen) {
  // Clearing comes before the button is added, so a full-screen image that is itself a button
  // keeps its own spot.
  if (auto* image = FirstOf<Image>(o); image && image->enabled() && r.x <= screen.x && r.y <= screen.y &&
                                       r.x + r.w >= screen.w && r.y + r.h >= screen.h)
    spots.clear();
  if (auto* button = FirstOf<Button>(o); button && button->enabled() && button->interactable) spots.push_back({o.id, r});
}

std::vector<ButtonSpot> TouchSpots(DeviceView& e, int width, int height) {
  std::vector<ButtonSpot> spots;
  const ScreenRect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
  LayOutUi(e, width, height, [&](SceneObject& o, const UiRect&, const ScreenRect& r) { AddTouchSpot(spots, o, r, screen); });
  return spots;
}

// The result points into `spots` and is valid only while that vector is unchanged.
const ButtonSpot* SpotAt(const std::vector<ButtonSpot>& spots, float px, float py) {
  for (auto it = spots.rbegin(); it != spots.rend(); ++it)
    if (it->rect.Contains(px, py)) return &*it;
  return nullptr;
}

bool Reachable(const std::vector<ButtonSpot>& spots, ObjectId button) {
  const ButtonSpot* own = nullptr;
  for (const ButtonSpot& s : spots)
    if (s.object == button) own = &s;
  if (!own) return false;
  // Points of a grid over the spot, inside its edges.
  constexpr int kSteps = 8;
  // The 64 points are the middles of the grid's cells: on a spot 80 pixels wide they lie 5, 15 and
  // so on to 75 from its left edge.
  for (int i = 0; i < kSteps; ++i)
    for (int j = 0; j < kSteps; ++j) {
      const float x = own->rect.x + own->rect.w * (static_cast<float>(i) + 0.5f) / kSteps;
      const float y = own->rect.y + own->rect.h * (static_cast<float>(j) + 0.5f) / kSteps;
      if (const ButtonSpot* top = SpotAt(spots, x, y); top && top->object == button) return true;
    }
  return false;
}

}  // namespace pradera
