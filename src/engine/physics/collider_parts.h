#pragma once
// One collider or terrain as a shape part of its body: in the body's space, scaled with its
// own object.
#include <string>

#include "engine/physics/world.h"
#include "platform/component.h"

namespace pradera::physics {

// `offset` and `rotation` place the component's object in the body; `scale` is the object's
// lossy scale. False, with `error` set, when the part cannot be built (a mesh collider with no
// mesh); false with no error for a component that is no shape.
bool PartOf(Component& c, Vec3 scale, Vec3 offset, Quat rotation, ShapePart& out, std::string& error);

}  // namespace pradera::physics
