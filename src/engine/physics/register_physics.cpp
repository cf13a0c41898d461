/*
 * Makes VehicleController known to the class registry under its own name.
 */
#include "engine/physics/register_physics.h"

#include "engine/physics/vehicle_controller.h"

namespace pradera {

void RegisterPhysicsComponents(ClassRegistry& r) { r.Add<VehicleController>("VehicleController"); }

}  // namespace pradera
