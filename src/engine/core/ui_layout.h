#pragma once
// Where on screen a UiRect goes. Sizes are millimetres on a phone held sideways: every screen
// offers at least kReferenceMm up and kReferenceLongMm across, so a 20 mm button is a finger
// wide on a phone, a layout made for the phone fits a 4:3 tablet, a 21:9 phone and a portrait
// window alike, and it keeps its proportions in any window.
#include "platform/ui.h"

namespace pradera {

struct ScreenRect {
  float x = 0, y = 0, w = 0, h = 0;  // pixels, origin bottom left
  bool Contains(float px, float py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }
};

constexpr float kReferenceMm = 70;       // the short side of a phone held sideways
constexpr float kReferenceLongMm = 120;  // its long side, less the rounded corners

float PixelsPerMm(int screenW, int screenH);

// The rectangle of `r` inside `parent`. A size of 0 on an axis fills the parent on that axis.
ScreenRect Place(const UiRect& r, const ScreenRect& parent, float pxPerMm);

}  // namespace pradera
