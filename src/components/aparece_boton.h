#pragma once
// Shows an object (a button built hidden) 2 s after the scene starts.
#include "platform/component.h"
#include "platform/schema.h"

namespace pradera {

class ApareceBoton : public Component {
 public:
  GameObject boton;

  static void Describe(Schema<ApareceBoton>& s) { s.Field("boton", &ApareceBoton::boton); }

  void Start() override { Begin(ApareceButton()); }

 private:
  Sequence ApareceButton();
};

}  // namespace pradera
