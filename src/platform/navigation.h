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
  // Along its path to the destination, as of the last navigation step; 0 with none.
  float remainingDistance() const { return remainingDistance_; }
  // Puts the agent (and its object) there at once, on the walkable surface nearest to it; the
  // destination stays.
  void Warp(Vec3 p) {
    transform().SetPosition(p);
    ++warps;
  }
  // While set, the agent slows to a halt and keeps its destination; cleared, it walks on.
  bool isStopped = false;

  // Device side.
  Vec3 destination_{0, 0, 0}, velocity_{0, 0, 0};
  float remainingDistance_ = 0;
  bool hasDestination_ = false;
  std::uint64_t requested = 0, warps = 0;
};

}  // namespace pradera
