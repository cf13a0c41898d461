#pragma once
#include "platform/schema.h"

namespace pradera {

// The physics side's own component classes: the vehicle controller.
void RegisterPhysicsComponents(ClassRegistry& r);

}  // namespace pradera
