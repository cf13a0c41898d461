#pragma once
// The Android back key opens the pause panel of the driving scene.
#include "platform/schema.h"

namespace pradera {

class BotonesUI;

class MostrarPanel : public Component {
 public:
  ComponentRef<BotonesUI> mostrar;

  static void Describe(Schema<MostrarPanel>& s);
  void Update() override;
};

}  // namespace pradera
