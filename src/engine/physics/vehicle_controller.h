#pragma once
// Drives a vehicle from the held drive controls ("left", "right", "forward", "back"): the
// on-screen pedals, the keyboard, a game controller or a script all end up there. It turns
// them into the motor, brake and steering of the vehicle's wheels through the drive model. With
// the driving help on, holding forward alone steers for the child.
#include <vector>

#include "engine/physics/drive_model.h"
#include "engine/physics/driving_help.h"
#include "platform/physics.h"
#include "platform/schema.h"

namespace pradera {

class VehicleController : public Component {
 public:
  float maxSpeed = 6;
  float maxReverseSpeed = 2.5f;
  float motorTorque = 700;
  float brakeTorque = 1200;
  float maxSteer = 30;
  float fastSteer = 12;
  float steerRate = 80;
  float throttleRate = 1.5f;
  bool frontDrive = false;  // the rear wheels always drive; these too when set
  bool rearSteer = false;   // steer with the rear wheels instead (a forklift)
  bool turnWheels = true;   // turn the wheel objects (and the tyres drawn below them) as they roll and steer

  static void Describe(Schema<VehicleController>& s);
  void Start() override;
  void Update() override;
  void OnEnable() override { state_ = {}; }

  float throttle() const { return state_.throttle; }
  float steer() const { return state_.steer; }
  const DrivingHelp& help() const { return help_; }

 private:
  struct Wheel {
    GameObject object;
    bool front = false;
    Quat rest{1, 0, 0, 0};  // local orientation at start
    float spin = 0;         // degrees rolled so far
  };
  void TurnWheels(float dt);
  void SetWheels(const physics::WheelCommand& cmd);
  std::vector<Wheel> wheels_;
  physics::DriveState state_;
  DrivingHelp help_;
};

}  // namespace pradera
