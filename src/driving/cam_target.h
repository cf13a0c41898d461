#pragma once
// Points the follow camera at the first active object tagged "target".
#include "platform/component.h"
#include "platform/schema.h"

namespace pradera {

class Cam_Target : public Component {
 public:
  static void Describe(Schema<Cam_Target>&) {}
  void Start() override;
};

}  // namespace pradera
