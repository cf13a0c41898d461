#pragma once
// A plant that wears its Christmas material in Christmas mode and its ordinary one otherwise.
#include "platform/assets.h"
#include "platform/schema.h"

namespace pradera {

class Navidad_plantas : public Component {
 public:
  Material planta, plantan;

  static void Describe(Schema<Navidad_plantas>& s);
  void Start() override;
};

}  // namespace pradera
