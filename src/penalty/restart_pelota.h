#pragma once
// Puts the ball back on its start marker, standing still (its spin is kept).
#include "platform/schema.h"

namespace pradera {

class Restart_pelota : public Component {
 public:
  GameObject startPosition;

  static void Describe(Schema<Restart_pelota>& s);
  void ResetPelota();
};

}  // namespace pradera
