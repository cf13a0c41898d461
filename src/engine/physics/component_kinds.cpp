/*
 * Answers what a component is from a map keyed by its class info, running the casts when a class
 * is first met.
 */
#include "engine/physics/component_kinds.h"

#include "platform/physics.h"
#include "platform/terrain.h"

namespace pradera {

std::uint8_t ComponentKinds::Of(const Component& c) {
  auto [it, fresh] = kinds_.try_emplace(&c.classInfo(), 0);
  if (fresh) {
    std::uint8_t k = 0;
    // Bits add up: a sphere collider gets 2 + 4 = 6, a box collider just 2.
    if (dynamic_cast<const Terrain*>(&c)) k |= kTerrain;
    if (dynamic_cast<const Collider*>(&c)) k |= kCollider;
    if (dynamic_cast<const SphereCollider*>(&c)) k |= kSphere;
    if (dynamic_cast<const CapsuleCollider*>(&c)) k |= kCapsule;
    if (dynamic_cast<const MeshCollider*>(&c)) k |= kMesh;
    if (dynamic_cast<const Rigidbody*>(&c)) k |= kRigidbody;
    if (dynamic_cast<const WheelCollider*>(&c)) k |= kWheel;
    it->second = k;
  }
  return it->second;
}

}  // namespace pradera
