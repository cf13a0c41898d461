#pragma once
// The goodnight screen stays until a parent passes its gate, whose action (Despertar) leads back
// to the menu; the back key does nothing here.
#include "platform/component.h"
#include "platform/schema.h"

namespace pradera {

class BuenasNoches : public Component {
 public:
  static void Describe(Schema<BuenasNoches>& s);
  void Despertar();
};

}  // namespace pradera
