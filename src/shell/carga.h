#pragma once
// The loading scene: resets the run's level count, waits a second, opens the chosen game.
#include "platform/game.h"
#include "platform/schema.h"
#include "state/game_state.h"

namespace pradera {

class Carga : public Component, public state::Carga {
 public:
  static void Describe(Schema<Carga>&) {}
  void Start() override;

 private:
  Sequence CargarSiguienteEscena();
};

}  // namespace pradera
