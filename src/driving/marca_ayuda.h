#pragma once
// The small steering wheel on the forward pedal: shown while the driving help is on.
#include "platform/component.h"
#include "platform/schema.h"

namespace pradera {

class MarcaAyuda : public Component {
 public:
  static void Describe(Schema<MarcaAyuda>&) {}
  void Start() override;
};

}  // namespace pradera
