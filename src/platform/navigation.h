#pragma once
#include "platform/component.h"

namespace pradera {

// A path-following agent over the scene's walkable surface; it moves its own object.
class NavMeshAgent : public Component {
 public:
  float speed = 3.5f;
  float acceleration = 8;
  float angularSpeed = 120;  // degrees per second
  float stoppingDistance = 0;
  float radius = 0.5f;
  float height = 2;

  void SetDestination(Vec3 d) {
    destination_ = d;
    hasDestination_ = true;
    ++requested;
  }
  Vec3 destination() const { return destination_; }
  bool hasDestination() const { return hasDestination_; }
  Vec3 velocity() const { return velocity_; }

  // Device side.
  Vec3 destination_{0, 0, 0}, velocity_{0, 0, 0};
  bool hasDestination_ = false;
  std::uint64_t requested = 0;
};

}  // namespace pradera
