#pragma once
// The engine sound of a vehicle follows the throttle: its idle loop while no pedal is held, its
// driving loop while one is. A stopped emitter (an empty tank) stays stopped.
#include "platform/assets.h"
#include "platform/schema.h"

namespace pradera {

class Motor : public Component {
 public:
  AudioClip ralenti;     // idle loop
  AudioClip acelerando;  // driving loop

  static void Describe(Schema<Motor>& s);
  void Update() override;

 private:
  bool driving_ = false;
};

}  // namespace pradera
