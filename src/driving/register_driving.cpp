#include "driving/register_driving.h"

#include "driving/botones_ui.h"
#include "driving/cam_target.h"
#include "driving/campo.h"
#include "driving/colisiones.h"
#include "driving/destruido.h"
#include "driving/generar.h"
#include "driving/motor.h"
#include "driving/mostrar_panel.h"
#include "driving/navidad_plantas.h"
#include "driving/navidad_tractor.h"
#include "driving/restart_when_stuck.h"
#include "driving/select_modo.h"
#include "driving/smooth_follow.h"
#include "driving/terreno_textura.h"

namespace pradera {

void RegisterDrivingComponents(ClassRegistry& registry) {
  registry.Add<BotonesUI>("BotonesUI");
  registry.Add<Cam_Target>("Cam_Target");
  registry.Add<Campo>("Campo");
  registry.Add<Colisiones>("Colisiones");
  registry.Add<Destruido>("Destruido");
  registry.Add<Generar>("Generar");
  registry.Add<Motor>("Motor");
  registry.Add<MostrarPanel>("MostrarPanel");
  registry.Add<Navidad_plantas>("Navidad_plantas");
  registry.Add<Navidad_tractor>("Navidad_tractor");
  registry.Add<SelectModo>("SelectModo");
  registry.Add<SmoothFollow>("SmoothFollow");
  registry.Add<RestartWhenStuck>("RestartWhenStuck");
  registry.Add<terrenoTextura>("terrenoTextura");
}

}  // namespace pradera
