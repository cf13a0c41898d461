/*
 * Fills a class registry with the driving components, each under a string spelled exactly like its
 * C++ class. The type goes in as a template argument, which is why the header of each component is
 * included here. A new driving component needs both its include and its Add line, and renaming a
 * class does not rename the string beside it.
 */
#include "driving/register_driving.h"

#include "driving/agente.h"
#include "driving/anim_trex.h"
#include "driving/botones_ui.h"
#include "driving/cam_target.h"
#include "driving/campo.h"
#include "driving/car_damage2.h"
#include "driving/cargar_rampas.h"
#include "driving/chispas.h"
#include "driving/colisiones.h"
#include "driving/destruido.h"
#include "driving/generar.h"
#include "driving/marca_ayuda.h"
#include "driving/motor.h"
#include "driving/mostrar_panel.h"
#include "driving/mostrar_trex.h"
#include "driving/muge.h"
#include "driving/muge_destroy.h"
#include "driving/navidad_plantas.h"
#include "driving/navidad_tractor.h"
#include "driving/restart_when_stuck.h"
#include "driving/select_modo.h"
#include "driving/smooth_follow.h"
#include "driving/stress_receiver.h"
#include "driving/terreno_textura.h"
#include "driving/toro_objetivo.h"
#include "driving/toro_sigue.h"
#include "driving/trauma_inducer.h"
#include "driving/trigger_chequear.h"
#include "driving/trigger_destroy.h"
#include "driving/trigger_restart.h"

namespace pradera {

void RegisterDrivingComponents(ClassRegistry& registry) {
  registry.Add<Agente>("Agente");
  registry.Add<AnimTrex>("AnimTrex");
  registry.Add<BotonesUI>("BotonesUI");
  registry.Add<Cam_Target>("Cam_Target");
  registry.Add<Campo>("Campo");
  registry.Add<MostrarTrex>("MostrarTrex");
  registry.Add<Muge>("Muge");
  registry.Add<Muge_destroy>("Muge_destroy");
  // This and ToroSigue do the same work on start, aiming the chasers at the player. Both stay
  // registered because scene objects may carry either name.
  registry.Add<Toro_objetivo>("Toro_objetivo");
  registry.Add<ToroSigue>("ToroSigue");
  registry.Add<CarDamage2>("CarDamage2");
  registry.Add<CargarRampas>("CargarRampas");
  registry.Add<Chispas>("Chispas");
  registry.Add<Colisiones>("Colisiones");
  registry.Add<Destruido>("Destruido");
  registry.Add<Generar>("Generar");
  registry.Add<MarcaAyuda>("MarcaAyuda");
  registry.Add<Motor>("Motor");
  registry.Add<MostrarPanel>("MostrarPanel");
  registry.Add<Navidad_plantas>("Navidad_plantas");
  registry.Add<Navidad_tractor>("Navidad_tractor");
  registry.Add<RestartWhenStuck>("RestartWhenStuck");
  registry.Add<SelectModo>("SelectModo");
  registry.Add<SmoothFollow>("SmoothFollow");
  registry.Add<StressReceiver>("StressReceiver");
  // The lower-case first letter is the class's own spelling, and the string follows it, as the
  // underscores do in names such as Cam_Target and Trigger_restart.
  registry.Add<terrenoTextura>("terrenoTextura");
  registry.Add<TraumaInducer>("TraumaInducer");
  registry.Add<Trigger_chequear>("Trigger_chequear");
  registry.Add<Trigger_restart>("Trigger_restart");
  registry.Add<Trigger_destroy>("Trigger_destroy");
}

}  // namespace pradera
