#pragma once
// The Christmas switch of the menu: flips Christmas mode and shows or hides the two hats.
#include "platform/audio.h"
#include "platform/game.h"
#include "platform/schema.h"
#include "state/game_state.h"

namespace pradera {

class Navidad : public Component, public state::Navidad {
 public:
  GameObject gorro1;
  GameObject gorro2;
  AudioClip boton;

  static void Describe(Schema<Navidad>& s);
  void Start() override;
  void Gorros();
};

}  // namespace pradera
