#pragma once
// The chase camera: hangs `distance` behind and `height` above the followed point, easing its
// heading and height towards the point's, after every frame (so it sees this frame's move).
#include "platform/component.h"
#include "platform/schema.h"
#include "state/game_state.h"

namespace pradera {

class SmoothFollow : public Component, public state::SmoothFollow {
 public:
  float distance = 10.0f;
  float height = 5.0f;
  float heightDamping = 2.0f;
  float rotationDamping = 3.0f;

  static void Describe(Schema<SmoothFollow>& s);
  void Start() override;
  void LateUpdate() override;
};

// Heading easing of the follow camera: from `current` towards `wanted` by factor t (clamped),
// the short way round; a difference of exactly 180 turns towards increasing yaw.
float EaseHeading(float current, float wanted, float t);

}  // namespace pradera
