#pragma once
// What each component class is to the physics, found by casts once per class rather than for
// every component of every body at every step (the casts were most of a step's own cost). All
// components of one class share its ClassInfo and so its answer.
#include <cstdint>
#include <unordered_map>

#include "platform/component.h"

namespace pradera {

struct ClassInfo;

class ComponentKinds {
 public:
  enum : std::uint8_t {
    kTerrain = 1,
    kCollider = 2,  // any collider; the three below narrow it
    kSphere = 4,
    kCapsule = 8,
    kMesh = 16,
    kRigidbody = 32,
    kWheel = 64,
  };
  std::uint8_t Of(const Component& c);
  bool Is(const Component& c, std::uint8_t kind) { return (Of(c) & kind) != 0; }

 private:
  std::unordered_map<const ClassInfo*, std::uint8_t> kinds_;
};

}  // namespace pradera
