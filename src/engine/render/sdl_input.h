#pragma once
// Input of window runs: keys, mouse, touch and game controllers into the frame's InputState.
// A press on a UI button (as last drawn) presses it and a release over the same button clicks
// it; other taps go to the engine as world taps. Every finger is a pointer of its own, so two
// thumbs can steer and drive at once; the world hears one tap at a time. The fingers on a parents'
// gate are its hands, and both Shift keys held together are two more on one gate: the one the
// mouse points at, else the first shown. Touches reach us once: SDL's mouse events made from
// touches are ignored.
#include <climits>
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "engine/core/devices.h"
#include "engine/render/scene_view.h"

struct _SDL_GameController;

namespace pradera {

struct InputOptions {
  bool kiosk = false;  // the window's close does nothing: a kiosk is left through the gate
};

class SdlInput : public InputDevice {
 public:
  SdlInput(const SceneView& view, InputOptions options);
  ~SdlInput() override;
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  void Poll(DeviceView& engine, InputState& input) override;
  // F12 went down since the last call.
  bool TakeScreenshotRequest();
  // The system took the GL context away since the last call (Android may, in the background).
  bool TakeContextLoss();
  // From the app going to the background until it comes back to the foreground.
  bool inBackground() const { return background_; }

  // Pointer handling, shared by mouse and touch; x, y in 0..1 from the bottom left. `pointer`
  // tells the fingers apart (the mouse is one more pointer).
  static constexpr std::int64_t kMouse = INT64_MIN;
  void PointerDown(DeviceView& engine, float x, float y, std::int64_t pointer = kMouse);
  void PointerUp(DeviceView& engine, float x, float y, std::int64_t pointer = kMouse);
  // Where the mouse is, pressed or not.
  void MouseAt(float x, float y);
  // Lets go of everything this device holds, without a click or a key release: the window lost
  // the focus, was hidden, the app went to the background, or a controller went away. What
  // stays held for real is taken up again from the next event or poll.
  void ReleaseAll(DeviceView& engine, InputState& input);

 protected:
  // Whether the key (an SDL scancode) is down, as SDL's keyboard state has it; a test holds keys here.
  virtual bool KeyDown(int scancode) const;

 private:
  struct Pointer {
    ObjectId pressed;  // the button it went down on
    bool worldTap = false;
  };
  const ButtonSpot* ButtonAt(float x, float y) const;
  void LetGo(DeviceView& engine, ObjectId button);  // its release, shown or not
  void DropHiddenButtons(DeviceView& engine);
  void Controllers(DeviceView& e, InputState& input);
  void Hands(DeviceView& e, InputState& input);

  const SceneView& view_;
  InputOptions options_;
  std::map<std::int64_t, Pointer> pointers_;  // those that are down
  bool screenshot_ = false;
  bool contextLost_ = false, background_ = false;
  std::map<std::int32_t, _SDL_GameController*> pads_;
  std::set<std::string> mine_;  // drive controls this device holds down
  std::set<std::string> gatesHeld_;  // gates this device has hands on
  bool mouseSeen_ = false;
  float mouseX_ = 0, mouseY_ = 0;
};

}  // namespace pradera
