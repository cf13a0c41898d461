#include "driving/register_driving.h"

#include "driving/restart_when_stuck.h"

namespace pradera {

void RegisterDrivingComponents(ClassRegistry& registry) {
  registry.Add<RestartWhenStuck>("RestartWhenStuck");
}

}  // namespace pradera
