#pragma once
// The main menu: the four game choices, quit, and the back key that quits on Android.
#include "platform/game.h"
#include "platform/schema.h"
#include "state/game_state.h"

namespace pradera {

class B_menu : public Component, public state::B_menu {
 public:
  static void Describe(Schema<B_menu>& s);
  void Animalitos();
  void Tractor();
  void Trex();
  void Futbol();
  void Salir();
  void Padres();  // through the gate: the parents' screen
  void Update() override;
};

}  // namespace pradera
