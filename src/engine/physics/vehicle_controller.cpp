/*
 * Drives a vehicle's wheels from the held controls. Start collects the wheel colliders below this
 * object and notes which are at the front and how each one rests. Update then reads the controls
 * and forward speed, lets the driving help change the controls when assist is on, and passes the
 * eased result of Drive to the wheels. The visible turning comes last, so it shows the steering
 * angle just set.
 */
#include "engine/physics/vehicle_controller.h"

#include <cmath>

#include "platform/game.h"

namespace pradera {
namespace {

void Collect(GameObject o, std::vector<GameObject>& out) {
  // An inactive object hides its whole subtree from the search.
  if (!o.activeInHierarchy()) return;
  if (o.TryGet<WheelCollider>()) out.push_back(o);
  Transform t = o.transform();
  for (int i = 0; i < t.childCount(); ++i) Collect(t.GetChild(i), out);
}

}  // namespace

void VehicleController::Describe(Schema<VehicleController>& s) {
  // Positive: the motor eases off as the speed nears them (and divides by them).
  s.Field("maxSpeed", &VehicleController::maxSpeed, 0.1, 1000).Field("maxReverseSpeed", &VehicleController::maxReverseSpeed, 0.1, 1000);
  s.Field("motorTorque", &VehicleController::motorTorque).Field("brakeTorque", &VehicleController::brakeTorque);
  s.Field("maxSteer", &VehicleController::maxSteer).Field("fastSteer", &VehicleController::fastSteer);
  s.Field("steerRate", &VehicleController::steerRate).Field("throttleRate", &VehicleController::throttleRate);
  s.Field("frontDrive", &VehicleController::frontDrive).Field("rearSteer", &VehicleController::rearSteer);
  s.Field("turnWheels", &VehicleController::turnWheels);
}

void VehicleController::Start() {
  std::vector<GameObject> found;
  Collect(gameObject(), found);
  wheels_.clear();
  for (GameObject w : found) {
    // Measured in the vehicle's own space, so its heading does not matter; a wheel at exactly z =
    // 0 counts as rear.
    Vec3 local = transform().InverseTransformPoint(w.transform().position());
    wheels_.push_back({w, local.z > 0, w.transform().localRotation()});
  }
}

void VehicleController::Update() {
  physics::DriveTuning t;
  t.maxSpeed = maxSpeed;
  t.maxReverseSpeed = maxReverseSpeed;
  t.motorTorque = motorTorque;
  t.brakeTorque = brakeTorque;
  t.maxSteer = maxSteer;
  t.fastSteer = fastSteer;
  t.steerRate = steerRate;
  t.throttleRate = throttleRate;
  physics::DriveControls c;
  c.left = game().ControlHeld("left");
  c.right = game().ControlHeld("right");
  c.forward = game().ControlHeld("forward");
  c.back = game().ControlHeld("back");
  float speed = 0;
  // Signed, negative when rolling backwards: Drive needs this to choose between braking and
  // driving. Without a Rigidbody it stays 0.
  if (auto* rb = TryGet<Rigidbody>()) speed = glm::dot(rb->velocity(), transform().forward());
  if (game().preferences().assist) c = help_.Controls(game(), gameObject(), c, speed, game().deltaTime());
  SetWheels(physics::Drive(t, state_, c, speed, game().deltaTime()));
  if (turnWheels) TurnWheels(game().deltaTime());
}

void VehicleController::TurnWheels(float dt) {
  for (Wheel& w : wheels_) {
    auto* wc = w.object.IsSet() ? w.object.TryGet<WheelCollider>() : nullptr;
    if (!wc) continue;
    // At 60 rpm, a step of 0.02 s adds 7.2 degrees. The wrap keeps the angle small, so precision
    // holds on long drives.
    w.spin = std::fmod(w.spin + wc->rpm() * 6.0f * dt, 360.0f);  // rpm x 360 / 60
    Quat steer = glm::angleAxis(glm::radians(wc->steerAngle), Vec3(0, 1, 0));
    Quat roll = glm::angleAxis(glm::radians(w.spin), Vec3(1, 0, 0));
    // Rebuilt from the rest pose, so errors do not pile up. The roll applies first, about the
    // axle, and steering then swings the rolling wheel.
    w.object.transform().SetLocalRotation(w.rest * steer * roll);
  }
}

void VehicleController::SetWheels(const physics::WheelCommand& cmd) {
  for (const Wheel& w : wheels_) {
    auto* wc = w.object.IsSet() ? w.object.TryGet<WheelCollider>() : nullptr;
    if (!wc) continue;
    bool drives = !w.front || frontDrive;
    // Front wheels steer normally, rear ones instead with rearSteer.
    bool steers = w.front != rearSteer;
    wc->motorTorque = drives ? cmd.motorTorque : 0;
    wc->brakeTorque = cmd.brakeTorque;
    // Rear wheels must point the opposite way to turn the vehicle to the same side.
    wc->steerAngle = steers ? (rearSteer ? -cmd.steer : cmd.steer) : 0;
  }
}

}  // namespace pradera
