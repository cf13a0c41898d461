#pragma once
// The same as ToroSigue, under the name some scene objects carry.
#include "driving/toro_sigue.h"

namespace pradera {

class Toro_objetivo : public Component {
 public:
  static void Describe(Schema<Toro_objetivo>&) {}
  void Start() override { ApuntarAlJugador(*this); }
};

}  // namespace pradera
