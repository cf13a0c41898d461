#include "driving/register_driving.h"

#include "driving/car_damage2.h"
#include "driving/chispas.h"
#include "driving/restart_when_stuck.h"
#include "driving/stress_receiver.h"
#include "driving/trauma_inducer.h"

namespace pradera {

void RegisterDrivingComponents(ClassRegistry& registry) {
  registry.Add<CarDamage2>("CarDamage2");
  registry.Add<Chispas>("Chispas");
  registry.Add<RestartWhenStuck>("RestartWhenStuck");
  registry.Add<StressReceiver>("StressReceiver");
  registry.Add<TraumaInducer>("TraumaInducer");
}

}  // namespace pradera
