#include "driving/register_driving.h"

#include "driving/agente.h"
#include "driving/anim_trex.h"
#include "driving/car_damage2.h"
#include "driving/chispas.h"
#include "driving/mostrar_trex.h"
#include "driving/muge.h"
#include "driving/muge_destroy.h"
#include "driving/restart_when_stuck.h"
#include "driving/stress_receiver.h"
#include "driving/toro_objetivo.h"
#include "driving/toro_sigue.h"
#include "driving/trauma_inducer.h"
#include "driving/trigger_chequear.h"
#include "driving/trigger_destroy.h"
#include "driving/trigger_restart.h"

namespace pradera {

void RegisterDrivingComponents(ClassRegistry& registry) {
  registry.Add<Agente>("Agente");
  registry.Add<ToroSigue>("ToroSigue");
  registry.Add<Toro_objetivo>("Toro_objetivo");
  registry.Add<AnimTrex>("AnimTrex");
  registry.Add<MostrarTrex>("MostrarTrex");
  registry.Add<Muge>("Muge");
  registry.Add<Muge_destroy>("Muge_destroy");
  registry.Add<CarDamage2>("CarDamage2");
  registry.Add<Chispas>("Chispas");
  registry.Add<RestartWhenStuck>("RestartWhenStuck");
  registry.Add<StressReceiver>("StressReceiver");
  registry.Add<TraumaInducer>("TraumaInducer");
  registry.Add<Trigger_chequear>("Trigger_chequear");
  registry.Add<Trigger_restart>("Trigger_restart");
  registry.Add<Trigger_destroy>("Trigger_destroy");
}

}  // namespace pradera
