#pragma once
// On the ball: a goal (tag "gol") or an out (tag "fuera") plays its sound and, a second later,
// hands the result to the match; the vehicle's touch (tag "Player") plays a knock.
// ReiniciarPartido puts ball and vehicle back and begins the next presentation.
#include "platform/schema.h"
#include "state/game_state.h"

namespace pradera {

class Color_pelotas;
class Restart_pelota;

class Pelota_colision : public Component, public state::Carga {
 public:
  Template par;                 // celebration, cloned where the ball scores
  GameObject trigger_arco;      // holds the goal volume; hidden from a goal to the next reset
  GameObject trigger_fuera;     // holds the out volumes; hidden during the second after an out
  ComponentRef<Restart_pelota> Script_pelota;
  GameObject Script_tractor;    // the vehicle: its RestartWhenStuck is reached by name
  ComponentRef<Color_pelotas> Script_penal;
  AudioClip gool, golpe, fuera, musica;
  ComponentRef<Text> nivel;

  static void Describe(Schema<Pelota_colision>& s);
  void OnTriggerEnter(Collider& other) override;
  void ReiniciarPartido();

 private:
  Sequence Gol();
  Sequence Fuera();
  bool pendiente_ = false;  // a goal or an out waiting for its second to pass
};

}  // namespace pradera
