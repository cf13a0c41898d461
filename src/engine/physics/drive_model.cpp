#include "engine/physics/drive_model.h"

#include <algorithm>
#include <cmath>

namespace pradera::physics {
namespace {

float Toward(float value, float target, float step) {
  if (std::abs(target - value) <= step) return target;
  return value + std::copysign(step, target - value);
}

}  // namespace

WheelCommand Drive(const DriveTuning& t, DriveState& s, const DriveControls& c, float v, float dt) {
  WheelCommand out;
  float speedShare = std::clamp(std::abs(v) / std::max(0.1f, t.maxSpeed), 0.0f, 1.0f);
  float steerLimit = t.maxSteer + (t.fastSteer - t.maxSteer) * speedShare;
  float steerWanted = (static_cast<float>(c.right) - static_cast<float>(c.left)) * steerLimit;
  // Let go, the wheel comes back to straight twice as fast as it turns.
  float steerStep = t.steerRate * dt * (steerWanted == 0 ? 2.0f : 1.0f);
  s.steer = std::clamp(Toward(s.steer, steerWanted, steerStep), -steerLimit, steerLimit);
  out.steer = s.steer;

  int want = static_cast<int>(c.forward) - static_cast<int>(c.back);
  if (want == 0) {
    s.throttle = Toward(s.throttle, 0, t.throttleRate * 2 * dt);
    out.brakeTorque = std::abs(v) < 0.3f ? t.brakeTorque : t.coastBrakeTorque;
    return out;
  }
  // Held against the way it rolls: brake first, drive the other way once nearly stopped.
  if ((want > 0 && v < -0.5f) || (want < 0 && v > 0.5f)) {
    s.throttle = 0;
    out.brakeTorque = t.brakeTorque;
    return out;
  }
  s.throttle = Toward(s.throttle, 1, t.throttleRate * dt);
  float target = want > 0 ? t.maxSpeed : t.maxReverseSpeed;
  float along = want > 0 ? v : -v;
  float headroom = std::clamp((target - along) / (0.25f * target), 0.0f, 1.0f);
  out.motorTorque = static_cast<float>(want) * t.motorTorque * s.throttle * headroom;
  return out;
}

}  // namespace pradera::physics
