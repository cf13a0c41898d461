#pragma once
// Physics state the components see: colliders, bodies, wheels and contact records. The physics
// device keeps the simulation and writes back positions, velocities and wheel readings.
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/component.h"

namespace pradera {

class Collider : public Component {
 public:
  bool isTrigger = false;
  // Its physics material. At a contact the two frictions are multiplied and the larger
  // bounciness counts.
  float friction = 0.6f;
  float bounciness = 0;  // 0 stops dead, 1 bounces back as fast as it came
  std::uint64_t version = 0;  // bumped when the shape changes, so the device rebuilds it
};

class BoxCollider : public Collider {
 public:
  Vec3 center() const { return center_; }
  Vec3 size() const { return size_; }
  void SetCenter(Vec3 c) { center_ = c; ++version; }
  void SetSize(Vec3 s) { size_ = s; ++version; }
  Vec3 center_{0, 0, 0};
  Vec3 size_{1, 1, 1};
};

class SphereCollider : public Collider {
 public:
  Vec3 center{0, 0, 0};
  float radius = 0.5f;
};

class CapsuleCollider : public Collider {
 public:
  Vec3 center{0, 0, 0};
  float radius = 0.5f;
  float height = 2;
  int direction = 1;  // 0 x, 1 y, 2 z
};

class MeshCollider : public Collider {
 public:
  Mesh mesh;
};

// How AddForce acts: a force or acceleration over the next step, or at once an impulse
// (momentum) or a change of velocity.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class Rigidbody : public Component {
 public:
  float mass = 1;
  bool isKinematic = false;
  bool useGravity = true;
  float drag = 0;
  float angularDrag = 0.05f;
  Vec3 centerOfMass{0, 0, 0};
  // Shown between physics steps (one step behind), so it and a camera following it move
  // evenly on any display rate; for what the player watches, such as the vehicle they drive.
  bool interpolate = false;

  Vec3 velocity() const { return velocity_; }
  void SetVelocity(Vec3 v) { velocity_ = v; ++pushed; }
  Vec3 angularVelocity() const { return angularVelocity_; }
  void SetAngularVelocity(Vec3 v) { angularVelocity_ = v; ++pushed; }
  void AddForce(Vec3 f) { force += f; }
  void AddForce(Vec3 f, ForceMode mode) {
    switch (mode) {
      case ForceMode::Force: force += f; break;
      case ForceMode::Acceleration: force += f * mass; break;
      case ForceMode::Impulse: velocityChange += mass > 0 ? f / mass : Vec3(0); break;
      case ForceMode::VelocityChange: velocityChange += f; break;
    }
  }
  // A kinematic body glides there over the next step, pushing what is in its way; setting the
  // object's position instead puts it there at once.
  void MovePosition(Vec3 p) {
    movePosition = p;
    ++moves;
  }
  void MoveRotation(Quat q) {
    moveRotation = q;
    ++turns;
  }

  // Device side.
  Vec3 velocity_{0, 0, 0}, angularVelocity_{0, 0, 0}, force{0, 0, 0}, velocityChange{0, 0, 0};
  std::uint64_t pushed = 0;  // bumped when code sets a velocity
  Vec3 movePosition{0, 0, 0};
  Quat moveRotation{1, 0, 0, 0};
  std::uint64_t moves = 0, turns = 0;
};

class WheelCollider : public Component {
 public:
  float radius = 0.4f;
  float suspensionDistance = 0.2f;
  float motorTorque = 0;
  float brakeTorque = 0;
  float steerAngle = 0;
  bool isGrounded() const { return grounded_; }
  float rpm() const { return rpm_; }

  // Device side.
  bool grounded_ = false;
  float rpm_ = 0;
};

struct ContactPoint {
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 1, 0};
};

// The contact record passed to OnCollisionEnter; valid during the call.
struct Collision {
  GameObject other;              // the object of the other collider
  Collider* collider = nullptr;  // the other party's collider that touched
  Rigidbody* rigidbody = nullptr;  // the other party's body; null for a static collider
  std::vector<ContactPoint> contacts;
  Vec3 relativeVelocity{0, 0, 0};
};

}  // namespace pradera
