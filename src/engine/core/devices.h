#pragma once
// The device sides the engine drives each frame. Headless runs leave the window, renderer and
// audio out; physics and navigation run headless too. Each device is optional: the engine
// checks for null. Devices reach the scene through the DeviceView they are given, never the
// whole engine.
#include <string>

#include "engine/core/device_view.h"
#include "platform/assets.h"
#include "platform/handle.h"

namespace pradera {

struct InputState;

// Window events, keys, taps and controllers; fills the frame's input state.
class InputDevice {
 public:
  virtual ~InputDevice() = default;
  virtual void Poll(DeviceView& scene, InputState& input) = 0;  // sets input.quitRequested on close
};

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;
  virtual void Draw(DeviceView& scene) = 0;
  virtual bool Screenshot(const std::string& pngPath) = 0;
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual void Play(ObjectId emitter, const ClipData& clip, bool loop, float volume) = 0;
  virtual void Stop(ObjectId emitter) = 0;
  virtual void OneShot(ObjectId emitter, const ClipData& clip, float volume) = 0;
  virtual void SetPaused(bool paused) = 0;
  virtual void StopAll() = 0;  // the scene ended
  virtual void SetVolume(int /*percent*/) {}  // the whole game's, 0..100
};

// Physics: steps on scaled time and reports triggers and contacts through the engine's
// Dispatch* calls; picks the collider under a tap.
class PhysicsDevice {
 public:
  virtual ~PhysicsDevice() = default;
  virtual void SceneLoaded(DeviceView& scene) = 0;
  virtual void SceneUnloading(DeviceView& scene) = 0;
  virtual void Step(DeviceView& scene, float scaledDt) = 0;
  // Screen point in 0..1 (0,0 bottom left) to the object whose collider is under it.
  virtual ObjectId Pick(DeviceView& scene, float x, float y) = 0;
  // The objects flagged for removal are about to be freed: the last moment their colliders
  // can be handed to the trigger volumes they leave.
  virtual void ObjectsRemoving(DeviceView& /*scene*/) {}
};

class NavigationDevice {
 public:
  virtual ~NavigationDevice() = default;
  virtual void SceneLoaded(DeviceView& scene) = 0;
  virtual void SceneUnloading(DeviceView& scene) = 0;
  virtual void Update(DeviceView& scene, float scaledDt) = 0;
};

}  // namespace pradera
