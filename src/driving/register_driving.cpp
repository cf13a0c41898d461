#include "driving/register_driving.h"

#include "driving/restart_when_stuck.h"
#include "driving/trigger_chequear.h"
#include "driving/trigger_destroy.h"
#include "driving/trigger_restart.h"

namespace pradera {

void RegisterDrivingComponents(ClassRegistry& registry) {
  registry.Add<RestartWhenStuck>("RestartWhenStuck");
  registry.Add<Trigger_chequear>("Trigger_chequear");
  registry.Add<Trigger_restart>("Trigger_restart");
  registry.Add<Trigger_destroy>("Trigger_destroy");
}

}  // namespace pradera
