#pragma once
// A raycast vehicle over a dynamic body. Bullet drives the suspension and the tyre friction;
// the wheel spin is ours: each wheel passes to the ground only the torque its grip can take,
// the rest spins it up, and within its grip a driven tyre creeps ahead of the ground, so a
// blocked vehicle shows turning wheels while it stands still.
#include <memory>
#include <vector>

#include "platform/math.h"

class btRaycastVehicle;
class btRigidBody;
class btDiscreteDynamicsWorld;
struct btVehicleRaycaster;

namespace pradera::physics {

struct WheelDesc {
  Vec3 connection{0, 0, 0};   // top of the suspension, in the body's own space
  float radius = 0.4f;
  float suspensionDistance = 0.2f;
  bool front = false;
};

// Suspension and tyre settings shared by the wheels of one vehicle.
struct VehicleTuning {
  float suspensionStiffness = 30;    // per unit of body mass
  float dampingCompression = 3.0f;
  float dampingRelaxation = 4.5f;
  float frictionSlip = 1.4f;         // lateral grip; low enough to slide before tipping
  float rollInfluence = 0.05f;       // low: side forces hardly roll the body
  float grip = 1.0f;                 // drive grip, times the wheel's load
  float creep = 8.0f;                // units per second a driven tyre runs ahead of the ground at full grip
  float wheelMass = 20;              // for the spin of a wheel that slips or hangs in the air
  float maxWheelSpeed = 90;          // rad/s
};

struct WheelReading {
  bool grounded = false;
  float rpm = 0;          // positive rolling forward
  float load = 0;         // suspension force, newtons
  Vec3 contact{0, 0, 0};  // ground point when grounded
};

class Vehicle {
 public:
  Vehicle(btDiscreteDynamicsWorld& world, btRigidBody& chassis, Vec3 centerOfMass,
          const std::vector<WheelDesc>& wheels, const VehicleTuning& tuning);
  ~Vehicle();
  Vehicle(const Vehicle&) = delete;
  Vehicle& operator=(const Vehicle&) = delete;

  int wheelCount() const { return static_cast<int>(spin_.size()); }
  // Torques in newton metres; steering in degrees, positive towards the body's +x.
  void SetWheelInput(int wheel, float motorTorque, float brakeTorque, float steerDegrees);
  const WheelReading& reading(int wheel) const { return readings_[wheel]; }
  btRigidBody& chassis() const { return chassis_; }
  // The velocity the body moved with in the last step. Bullet's own reading also holds the
  // suspension and drive impulses of that step, which the next step cancels: a vehicle resting
  // or pushing against a wall would seem to move.
  Vec3 movingVelocity() const { return moving_; }
  void NoteVelocity(Vec3 v) { moving_ = v; }  // set from code, read back before the next step

  // Called by the world around each fixed step.
  void BeforeStep(float dt);
  void AfterStep(float dt);

 private:
  struct Input {
    float motor = 0, brake = 0, steer = 0;
  };
  btDiscreteDynamicsWorld& world_;
  btRigidBody& chassis_;
  VehicleTuning tuning_;
  std::unique_ptr<btVehicleRaycaster> raycaster_;
  std::unique_ptr<btRaycastVehicle> vehicle_;
  struct Action;
  std::unique_ptr<Action> action_;
  Vec3 moving_{0, 0, 0};
  std::vector<Input> inputs_;
  std::vector<float> spin_;  // wheel angular speed, rad/s
  std::vector<WheelReading> readings_;
};

}  // namespace pradera::physics
