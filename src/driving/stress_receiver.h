#pragma once
// Camera shake: keeps a trauma level 0..1 that falls by one unit a second and, while it lasts,
// jitters its object with smooth noise. The jitter is written as the change from the previous
// frame's offset, so whatever else moves the object keeps its effect, and the last offset is
// taken back out once the trauma has run out.
#include "platform/component.h"
#include "platform/schema.h"

namespace pradera {

class StressReceiver : public Component {
 public:
  static void Describe(Schema<StressReceiver>& s);

  float TraumaExponent = 1.0f;
  Vec3 MaximumAngularShake{5, 5, 5};
  Vec3 MaximumTranslationShake{0.75f, 0.75f, 0.75f};

  void InduceStress(float Stress);
  void Update() override;

  float trauma() const { return _trauma; }

 private:
  float _trauma = 0;
  Vec3 _lastPosition{0, 0, 0};
  Vec3 _lastRotation{0, 0, 0};
};

}  // namespace pradera
