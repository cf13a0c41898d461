#pragma once
// The shape parts of an object's enabled colliders and terrain, in the object's own space and
// scaled with it: solid ones and trigger ones apart.
#include <string>
#include <vector>

#include "engine/physics/world.h"
#include "platform/game_object.h"

namespace pradera::physics {

struct ObjectParts {
  std::vector<ShapePart> solid, trigger;
  std::string error;  // set when a collider cannot be built (a mesh collider with no mesh)
};

ObjectParts PartsOf(SceneObject& object, Vec3 scale);

}  // namespace pradera::physics
