#pragma once
// The Christmas look of the driving scene: hats, a small tree, a snowy ground and sky; or the
// ordinary field look when Christmas mode is off. Decided once, on start.
#include "platform/assets.h"
#include "platform/schema.h"

namespace pradera {

class Navidad_tractor : public Component {
 public:
  GameObject gorro1, gorro2, gorro3, gorro4;
  GameObject arbolito;
  Texture pastito, nieve;
  Material cielo_campo, cielo_nieve;
  GameObject terreno;

  static void Describe(Schema<Navidad_tractor>& s);
  void Start() override;
};

}  // namespace pradera
