#pragma once
// Scene markers for the navmesh: what agents may walk on and what stands in their way.
#include "platform/schema.h"

namespace pradera {

// The object's terrain, box collider or mesh collider is ground the agents walk on.
class NavWalkable : public Component {
 public:
  static void Describe(Schema<NavWalkable>&) {}
};

// The object blocks the agents: its box collider, or else the box given here (object space,
// scaled with the object).
class NavObstacle : public Component {
 public:
  Vec3 center{0, 0, 0};
  Vec3 size{0, 0, 0};  // zero: take the box collider's, else a unit box
  static void Describe(Schema<NavObstacle>& s) { s.Field("center", &NavObstacle::center).Field("size", &NavObstacle::size); }
};

void RegisterNavigationComponents(ClassRegistry& r);

}  // namespace pradera
