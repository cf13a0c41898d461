#pragma once
// Removes its own object, children included, 2 s after it starts (short-lived effects).
#include "platform/component.h"
#include "platform/schema.h"

namespace pradera {

class Destroy : public Component {
 public:
  static void Describe(Schema<Destroy>&) {}

  void Start() override { Begin(Destruccion()); }

 private:
  Sequence Destruccion();
};

}  // namespace pradera
