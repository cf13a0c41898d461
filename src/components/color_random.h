#pragma once
// Gives its object a random colour once, when it starts.
#include "platform/component.h"
#include "platform/schema.h"

namespace pradera {

class Color_random : public Component {
 public:
  float col1 = 0, col2 = 0, col3 = 0;

  static void Describe(Schema<Color_random>& s) {
    s.Field("col1", &Color_random::col1);
    s.Field("col2", &Color_random::col2);
    s.Field("col3", &Color_random::col3);
  }

  void Start() override;
};

}  // namespace pradera
