#pragma once
// How the held drive controls become wheel torques and steering, tuned for small children:
// throttle and steering ease in, speed is capped softly, steering narrows with speed, and a
// vehicle left alone rolls to a stop and holds there.
namespace pradera::physics {

struct DriveTuning {
  float maxSpeed = 6;          // forward, units per second
  float maxReverseSpeed = 2.5f;
  float motorTorque = 700;     // per driven wheel, newton metres
  float brakeTorque = 1200;    // per wheel
  float coastBrakeTorque = 120;
  float maxSteer = 30;         // degrees, at a standstill
  float fastSteer = 12;        // degrees, at full speed
  float steerRate = 80;        // degrees per second towards the held side
  float throttleRate = 1.5f;   // throttle per second
};

struct DriveControls {
  bool left = false, right = false, forward = false, back = false;
};

struct DriveState {
  float throttle = 0;  // 0..1, eased
  float steer = 0;     // degrees, eased
};

struct WheelCommand {
  float motorTorque = 0;  // for each driven wheel
  float brakeTorque = 0;  // for each wheel
  float steer = 0;        // for each steering wheel
};

// One frame of driving; `forwardSpeed` is the body's speed along its own forward axis.
WheelCommand Drive(const DriveTuning& tuning, DriveState& state, const DriveControls& controls,
                   float forwardSpeed, float dt);

}  // namespace pradera::physics
