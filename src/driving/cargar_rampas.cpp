/*
 * Picks a ramp course from the current level number, clones it and moves the spawn point and the
 * three vehicles to its start. The level is read from shared state, so it must be raised before
 * CargarRampa is called.
 */
#include "driving/cargar_rampas.h"

#include <string>

#include "driving/colocar_curso.h"
#include "state/game_state.h"

namespace pradera {

void CargarRampas::Describe(Schema<CargarRampas>& s) {
  s.Field("BotonesUIscript", &CargarRampas::BotonesUIscript);
  s.Field("rampa", &CargarRampas::rampa);
  s.Method("CargarRampa", &CargarRampas::CargarRampa);
}

// Level 1 gives 0 and 14 gives 13; 15 and up, but also 0 or less, give 13.
int CargarRampas::Indice(int nivel) { return nivel >= 1 && nivel <= 14 ? nivel - 1 : 13; }

void CargarRampas::CargarRampa() {
  const int i = Indice(state::Carga::niveles);
  // Fewer courses than the level asks for: nothing is placed, and it is reported.
  if (i >= static_cast<int>(rampa.size()))
    ThrowMissing("course " + std::to_string(i) + " of 'rampa', which has " + std::to_string(rampa.size()));
  GameObject curso = ClonarCurso(game(), rampa[static_cast<std::size_t>(i)]);
  BotonesUI& ui = BotonesUIscript.get();
  LlevarAlInicio(curso, {ui.spawn, ui.tractor, ui.auto_, ui.jeep});
}

}  // namespace pradera
