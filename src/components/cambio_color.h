#pragma once
// Orange on start; a new random colour at every press of the button bound to BotonColor.
#include "platform/component.h"
#include "platform/schema.h"

namespace pradera {

class CambioColor : public Component {
 public:
  static void Describe(Schema<CambioColor>& s) { s.Method("BotonColor", &CambioColor::BotonColor); }

  void Start() override;
  void BotonColor();

 private:
  float col1 = 0, col2 = 0, col3 = 0;
};

}  // namespace pradera
