#pragma once
// Input of window runs: keys, mouse, touch and game controllers into the frame's InputState.
// A press on a UI button (as last drawn) presses it and a release over the same button clicks
// it; other taps go to the engine as world taps. Touches reach us once: SDL's mouse events
// made from touches are ignored.
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "engine/core/devices.h"
#include "engine/render/scene_view.h"

struct _SDL_GameController;

namespace pradera {

struct InputOptions {
  bool kiosk = false;            // quitting needs a long press: no accidental exits
  float kioskHoldSeconds = 2.0f;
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

  // Pointer handling, shared by mouse and touch; x, y in 0..1 from the bottom left.
  void PointerDown(DeviceView& engine, float x, float y);
  void PointerUp(DeviceView& engine, float x, float y);

 private:
  const ButtonSpot* ButtonAt(float x, float y) const;
  bool NeedsLongPress(DeviceView& engine, ObjectId button) const;
  void Controllers(DeviceView& e, InputState& input);

  const SceneView& view_;
  InputOptions options_;
  ObjectId pressed_;          // the button the pointer went down on
  std::uint64_t pressedAt_ = 0;
  bool worldTap_ = false;
  std::int64_t finger_ = -1;  // the finger that owns the pointer
  bool screenshot_ = false;
  std::uint64_t escapeDownAt_ = 0;
  std::map<std::int32_t, _SDL_GameController*> pads_;
  std::set<std::string> mine_;  // drive controls this device holds down
};

}  // namespace pradera
