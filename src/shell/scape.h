#pragma once
// The back key on Android goes to the menu.
#include "platform/component.h"
#include "platform/schema.h"

namespace pradera {

class Scape : public Component {
 public:
  static void Describe(Schema<Scape>&) {}

  void Update() override;
};

}  // namespace pradera
