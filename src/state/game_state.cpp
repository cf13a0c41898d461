/*
 * Resets the ten static fields for the calling thread only, as they are thread_local; a new field
 * needs its line here.
 */
#include "state/game_state.h"

namespace pradera::state {

void ResetGameState() {
  B_menu::cargaNivel = 0;
  B_menu::modo = false;
  Carga::niveles = 0;
  Navidad::melodia = false;
  Colisiones::encendido = false;
  Colisiones::rampas = false;
  Generar::masFlores = false;
  Trigger_chequear::num_chequea = 0;
  SmoothFollow::target = {};
  Agente::destino = {};
}

}  // namespace pradera::state
