#pragma once
// Which buttons take touches where, as the interface is laid out on a screen. The window's input
// and scripted presses hit-test the same way, so a script reaches only what a finger can.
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

// Calls `f` for every active object with a UiRect, in creation order, with its rectangle placed
// in that of its nearest laid-out parent (the screen when none).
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
