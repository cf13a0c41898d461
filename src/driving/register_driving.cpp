#include "driving/register_driving.h"

#include "driving/botones_ui.h"
#include "driving/cam_target.h"
#include "driving/campo.h"
#include "driving/car_damage2.h"
#include "driving/chispas.h"
#include "driving/colisiones.h"
#include "driving/destruido.h"
#include "driving/generar.h"
#include "driving/mostrar_panel.h"
#include "driving/navidad_plantas.h"
#include "driving/navidad_tractor.h"
#include "driving/restart_when_stuck.h"
#include "driving/select_modo.h"
#include "driving/smooth_follow.h"
#include "driving/stress_receiver.h"
#include "driving/terreno_textura.h"
#include "driving/trauma_inducer.h"

namespace pradera {

void RegisterDrivingComponents(ClassRegistry& registry) {
  registry.Add<BotonesUI>("BotonesUI");
  registry.Add<Cam_Target>("Cam_Target");
  registry.Add<Campo>("Campo");
  registry.Add<CarDamage2>("CarDamage2");
  registry.Add<Chispas>("Chispas");
  registry.Add<Colisiones>("Colisiones");
  registry.Add<Destruido>("Destruido");
  registry.Add<Generar>("Generar");
  registry.Add<MostrarPanel>("MostrarPanel");
  registry.Add<Navidad_plantas>("Navidad_plantas");
  registry.Add<Navidad_tractor>("Navidad_tractor");
  registry.Add<RestartWhenStuck>("RestartWhenStuck");
  registry.Add<SelectModo>("SelectModo");
  registry.Add<SmoothFollow>("SmoothFollow");
  registry.Add<StressReceiver>("StressReceiver");
  registry.Add<terrenoTextura>("terrenoTextura");
  registry.Add<TraumaInducer>("TraumaInducer");
}

}  // namespace pradera
