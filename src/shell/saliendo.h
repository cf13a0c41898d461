#pragma once
// Leave to the menu or quit; the back key on Android quits.
#include "platform/component.h"
#include "platform/schema.h"

namespace pradera {

class Saliendo : public Component {
 public:
  static void Describe(Schema<Saliendo>& s);

  void Update() override;
  void Escena();
  void Salir();
};

}  // namespace pradera
