#pragma once
// Which buttons take touches where, as the interface is laid out on a screen. The drawing, the
// window's input and scripted presses all take this one layout, grown and popping alike, so a
// finger, the mouse and a script hit what is drawn, and a script reaches only what a finger can.
#include <functional>
#include <vector>

#include "engine/core/ui_layout.h"
#include "platform/game_object.h"

namespace pradera {

class DeviceView;
class UiRect;

// A button as laid out: where it is on screen.
struct ButtonSpot {
  ObjectId object;
  ScreenRect rect;
};

// An element as laid out: its rectangle, and how much it has grown (its scale and pop, and its
// parents'), so what sits on a growing element grows with it, numbers included.
struct UiPlaced {
  SceneObject& object;
  const UiRect& ui;
  ScreenRect rect;
  float grow = 1;
  bool active = false;  // shown in the scene
};

// Calls `f` for every object with a UiRect, shown or not, in creation order, with its rectangle
// placed in that of its nearest laid-out parent (the screen when none) and then grown: by its
// scale about its pivot (a corner's star grows into the screen), by a pop about its middle.
void PlaceUi(DeviceView& e, int width, int height, const std::function<void(const UiPlaced&)>& f);

// The same for the active objects only.
void LayOutUi(DeviceView& e, int width, int height,
              const std::function<void(SceneObject& o, const UiRect& ui, const ScreenRect& r)>& f);

// Adds what the laid-out object `o` does to the touch spots: an enabled, interactable button
// is one more spot on top; an image over the whole screen (a pause panel, an advert) is modal
// and takes the spots beneath it away.
void AddTouchSpot(std::vector<ButtonSpot>& spots, SceneObject& o, const ScreenRect& r, const ScreenRect& screen);

// The buttons that take touches on a width x height screen, topmost last.
std::vector<ButtonSpot> TouchSpots(DeviceView& e, int width, int height);

// The topmost spot containing the point (pixels), or null.
const ButtonSpot* SpotAt(const std::vector<ButtonSpot>& spots, float px, float py);

// Whether a finger reaches the button somewhere on its spot, that is where no spot above it
// covers it.
bool Reachable(const std::vector<ButtonSpot>& spots, ObjectId button);

}  // namespace pradera
