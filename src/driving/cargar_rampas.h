#pragma once
// Ramps mode: each level change puts the next ramp course high above the field and the vehicles
// on its start; from level 15 on the last course comes again.
#include <vector>

#include "driving/botones_ui.h"
#include "platform/assets.h"
#include "platform/component.h"
#include "platform/schema.h"

namespace pradera {

class CargarRampas : public Component {
 public:
  ComponentRef<BotonesUI> BotonesUIscript;
  std::vector<Template> rampa;

  static void Describe(Schema<CargarRampas>& s);

  void CargarRampa();

  // The entry of `rampa` for a level number: n - 1 for 1 to 14, else 13.
  static int Indice(int nivel);
};

}  // namespace pradera
