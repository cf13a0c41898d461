// The raycast vehicle and the drive model on a plain world: ground contact, wheel spin,
// a blocked vehicle, triggers under the wheels and the gentle limits.
#include "engine/physics/vehicle.h"

#include <gtest/gtest.h>

#include "engine/physics/drive_model.h"
#include "engine/physics/world.h"

namespace pradera::physics::vehicle_test {
namespace {

struct TestCar {
  BodyId body;
  Vehicle* vehicle = nullptr;
};

TestCar AddCar(World& w, Vec3 at, float yawRadians = 0, float mass = 400) {
  BodyDesc d;
  d.key = 100;
  d.motion = Motion::Dynamic;
  d.mass = mass;
  d.centerOfMass = {0, -0.3f, 0};
  ShapePart box;
  box.halfExtents = {0.9f, 0.35f, 1.7f};
  d.parts = {box};
  d.pose.position = at;
  d.pose.rotation = glm::angleAxis(yawRadians, Vec3(0, 1, 0));
  TestCar car;
  car.body = w.Add(d);
  std::vector<WheelDesc> wheels;
  for (float z : {1.2f, -1.2f})
    for (float x : {-0.8f, 0.8f}) wheels.push_back({{x, -0.2f, z}, 0.4f, 0.25f, z > 0});
  car.vehicle = &w.AddVehicle(car.body, wheels);
  return car;
}

BodyId AddGround(World& w) {
  BodyDesc g;
  g.key = 1;
  ShapePart box;
  box.halfExtents = {100, 0.5f, 100};
  g.parts = {box};
  g.pose.position = {0, -0.5f, 0};
  return w.Add(g);
}

void DriveFor(World& w, TestCar& car, DriveControls c, int steps, DriveState& state, DriveTuning t = {}) {
  for (int i = 0; i < steps; ++i) {
    Pose p = w.GetPose(car.body);
    float v = glm::dot(w.LinearVelocity(car.body), p.rotation * Vec3(0, 0, 1));
    WheelCommand cmd = Drive(t, state, c, v, World::kStep);
    for (int k = 0; k < car.vehicle->wheelCount(); ++k) {
      bool front = k < 2;
      car.vehicle->SetWheelInput(k, front ? 0 : cmd.motorTorque, cmd.brakeTorque, front ? cmd.steer : 0);
    }
    w.Step();
  }
}

TEST(Vehicle, WheelsAreGroundedOnTheGroundAndNotInTheAir) {
  World w;
  AddGround(w);
  TestCar car = AddCar(w, {0, 1, 0});
  for (int i = 0; i < 90; ++i) w.Step();
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(car.vehicle->reading(k).grounded) << k;
  Pose high;
  high.position = {0, 30, 0};
  w.Teleport(car.body, high);
  w.Step();
  for (int k = 0; k < 4; ++k) EXPECT_FALSE(car.vehicle->reading(k).grounded) << k;
}

TEST(Vehicle, ThrottleSpinsTheWheelsUpAndMovesTheCarAlongItsForwardAxis) {
  World w;
  AddGround(w);
  TestCar car = AddCar(w, {0, 1, 0}, 1.5707963f);  // facing +x
  for (int i = 0; i < 60; ++i) w.Step();
  DriveState state;
  DriveFor(w, car, {.forward = true}, 30, state);
  float early = car.vehicle->reading(2).rpm;
  float earlyRolling = glm::length(w.LinearVelocity(car.body)) / (2 * 3.14159f * 0.4f) * 60;
  DriveFor(w, car, {.forward = true}, 150, state);
  float later = car.vehicle->reading(2).rpm;
  EXPECT_GT(early, earlyRolling + 10) << "pulling away, the driven tyre runs ahead of the ground";
  Pose p = w.GetPose(car.body);
  EXPECT_GT(p.position.x, 8);
  EXPECT_NEAR(p.position.z, 0, 0.5f);
  // Rolling without slip: rpm matches speed over the wheel's circumference.
  float speed = glm::length(w.LinearVelocity(car.body));
  EXPECT_NEAR(later, speed / (2 * 3.14159f * 0.4f) * 60, 25);
  // The soft cap keeps it near the tuned top speed.
  EXPECT_LT(speed, DriveTuning{}.maxSpeed * 1.1f);
}

// Pushing a wall, the driven wheels turn while the body stands still: spinning freely when the
// drive is more than the tyres grip, creeping when a heavy vehicle's grip takes it all (they
// once stood still, and the stuck-vehicle recovery never saw such a vehicle stuck).
TEST(Vehicle, BlockedVehicleTurnsItsWheelsAndStandsStill) {
  const struct {
    float mass, rearRpmAbove;
  } cases[] = {{400, 100}, {1200, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mass);
    World w;
    AddGround(w);
    BodyDesc wall;
    wall.key = 2;
    ShapePart box;
    box.halfExtents = {5, 2, 0.5f};
    wall.parts = {box};
    wall.pose.position = {0, 2, 2.45f};  // just ahead of the front bumper
    w.Add(wall);
    TestCar car = AddCar(w, {0, 1, 0}, 0, c.mass);
    for (int i = 0; i < 60; ++i) w.Step();
    DriveState state;
    DriveFor(w, car, {.forward = true}, 180, state);
    float rearRpm = (car.vehicle->reading(2).rpm + car.vehicle->reading(3).rpm) / 2;
    EXPECT_GT(rearRpm, c.rearRpmAbove);
    EXPECT_LT(glm::length(w.LinearVelocity(car.body)), 0.1f);
    // Let go: the wheels stop turning and the brake holds the car.
    DriveFor(w, car, {}, 60, state);
    EXPECT_LT(std::abs(car.vehicle->reading(2).rpm), 10);
  }
}

TEST(Vehicle, TriggerUnderTheWheelsDoesNotLiftThem) {
  World w;
  AddGround(w);
  BodyDesc flower;
  flower.key = 3;
  flower.trigger = true;
  ShapePart box;
  box.halfExtents = {3, 1, 3};
  flower.parts = {box};
  w.Add(flower);
  TestCar car = AddCar(w, {0, 1, 0});
  for (int i = 0; i < 60; ++i) w.Step();
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(car.vehicle->reading(k).grounded) << k;
  EXPECT_NEAR(w.GetPose(car.body).position.y, 1.0f, 0.3f);
}

TEST(Vehicle, SteeringRightTurnsTowardsPositiveXWithoutTipping) {
  World w;
  AddGround(w);
  TestCar car = AddCar(w, {0, 1, 0});
  for (int i = 0; i < 60; ++i) w.Step();
  DriveState state;
  DriveFor(w, car, {.forward = true}, 120, state);
  DriveFor(w, car, {.right = true, .forward = true}, 240, state);
  Pose p = w.GetPose(car.body);
  EXPECT_GT(p.position.x, 2);
  Vec3 up = p.rotation * Vec3(0, 1, 0);
  EXPECT_GT(up.y, 0.9f);  // full lock at top speed stays on its wheels
}

TEST(DriveModel, EasesInBrakesBeforeReversingAndHoldsWhenLeftAlone) {
  DriveTuning t;
  struct Case {
    const char* what;
    DriveControls controls;
    float speed;
    bool motorForward, motorBack, braking;
  };
  const Case cases[] = {
      {"forward from rest", {.forward = true}, 0, true, false, false},
      {"back while rolling forward", {.back = true}, 3, false, false, true},
      {"back from rest", {.back = true}, 0, false, true, false},
      {"forward while rolling back", {.forward = true}, -2, false, false, true},
      {"nothing held at rest", {}, 0, false, false, true},
      {"forward at top speed", {.forward = true}, 6.5f, false, false, false},
      {"back at top reverse speed", {.back = true}, -(t.maxReverseSpeed + 0.5f), false, false, false},
  };
  for (const Case& c : cases) {
    DriveState s;
    s.throttle = 1;
    WheelCommand cmd = Drive(t, s, c.controls, c.speed, 1.0f / 60);
    EXPECT_EQ(cmd.motorTorque > 0, c.motorForward) << c.what;
    EXPECT_EQ(cmd.motorTorque < 0, c.motorBack) << c.what;
    EXPECT_EQ(cmd.brakeTorque >= t.brakeTorque, c.braking) << c.what;
  }
  DriveState s;
  WheelCommand first = Drive(t, s, {.right = true, .forward = true}, 0, 1.0f / 60);
  EXPECT_LT(first.motorTorque, 0.1f * t.motorTorque);  // throttle eases in
  EXPECT_GT(first.steer, 0);
  EXPECT_LT(first.steer, 0.1f * t.maxSteer);           // so does the steering
  for (int i = 0; i < 120; ++i) first = Drive(t, s, {.right = true}, t.maxSpeed, 1.0f / 60);
  EXPECT_NEAR(first.steer, t.fastSteer, 1e-3f);        // narrower lock at speed
}

}  // namespace
}  // namespace pradera::physics::vehicle_test
