#pragma once
// A checkpoint of a ramp course: leaving its volume sounds, shows its effect, lights its banner,
// moves the spawn point to the next of the course's five respawn places, and a second later
// the checkpoint is gone.
#include "platform/assets.h"
#include "platform/component.h"
#include "platform/schema.h"
#include "state/game_state.h"

namespace pradera {

class Trigger_chequear : public Component, public state::Trigger_chequear {
 public:
  Template part;
  AudioClip chek;
  GameObject pancarta;
  Texture activa;
  GameObject chek1, chek2, chek3, chek4, chek5;

  static void Describe(Schema<Trigger_chequear>& s);

  void Start() override;
  void OnTriggerExit(Collider& other) override;

  void Lugar_reinicia();

 private:
  Sequence Chekea();
};

}  // namespace pradera
