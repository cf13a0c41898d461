#pragma once
// Sets the driving scene up for the mode chosen in the menu: tractor, car button and bull, or
// jeep and T-rex, with the icons of two play buttons to match.
#include "platform/schema.h"
#include "platform/ui.h"

namespace pradera {

class SelectModo : public Component {
 public:
  GameObject tractor, jeep, toro, tRex, botonAutos;
  GameObject PlataformasToroTrex, ToroTrex;  // buttons
  Sprite iconoPlataformasToro, iconoPlataformasTrex, iconoToro, iconoTrex;

  static void Describe(Schema<SelectModo>& s);
  void Start() override;
};

}  // namespace pradera
