#pragma once
// A shake source on an effect: after `Delay` it starts its particles and gives every shake
// receiver within `Range` a dose of stress, the full `MaximumStress` at its own position and
// nothing at the edge of the range. It fires once.
#include "platform/component.h"
#include "platform/schema.h"

namespace pradera {

class TraumaInducer : public Component {
 public:
  static void Describe(Schema<TraumaInducer>& s);

  float Delay = 1.0f;
  float MaximumStress = 0.6f;
  float Range = 45.0f;

  void Start() override { Begin(Inducir()); }
  void PlayParticles();

 private:
  Sequence Inducir();
};

}  // namespace pradera
