#pragma once
// The game-wide state: the ten static fields that outlive scene loads. Each belongs to the class
// named; the components of that name inherit their struct, so `B_menu::cargaNivel` reads as it
// should. They start at zero with the app and are never saved. Each thread has its own, so
// engines on several threads (the explorer's) are games of their own.
#include "platform/game_object.h"

namespace pradera::state {

struct B_menu {
  static inline thread_local int cargaNivel = 0;  // game the loading scene opens: 1 animals, 2 driving, 3 football
  static inline thread_local bool modo = false;   // driving mode: true = T-rex
};

struct Carga {
  static inline thread_local int niveles = 0;  // level of the run; goals in the football game
};

struct Navidad {
  static inline thread_local bool melodia = false;  // Christmas mode
};

struct Colisiones {
  static inline thread_local bool encendido = false;  // the vehicle's engine runs: fuel drains
  static inline thread_local bool rampas = false;     // ramps mode
};

struct Generar {
  static inline thread_local bool masFlores = false;
};

struct Trigger_chequear {
  static inline thread_local int num_chequea = 0;
};

struct SmoothFollow {
  static inline thread_local GameObject target;
};

struct Agente {
  static inline thread_local GameObject destino;
};

// Back to the values of a fresh start (a new engine, or a test).
void ResetGameState();

}  // namespace pradera::state
