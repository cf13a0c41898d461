/*
 * InduceStress adds to the trauma, and Update turns it into an offset each frame and lets it
 * decay. The last offset is remembered so that it can be subtracted exactly.
 */
#include "driving/stress_receiver.h"

#include <algorithm>
#include <cmath>

#include "platform/game.h"

namespace pradera {

void StressReceiver::Describe(Schema<StressReceiver>& s) {
  s.Field("TraumaExponent", &StressReceiver::TraumaExponent)
      .Field("MaximumAngularShake", &StressReceiver::MaximumAngularShake)
      .Field("MaximumTranslationShake", &StressReceiver::MaximumTranslationShake);
}

void StressReceiver::InduceStress(float Stress) { _trauma = std::clamp(_trauma + Stress, 0.0f, 1.0f); }

namespace {
bool IsZero(Vec3 v) { return glm::dot(v, v) < 1e-10f; }
// -1..1 along one of the six uncorrelated axes of the shake.
float Jitter(int axis, float t) { return 2.0f * mathf::PerlinNoise(static_cast<float>(axis), t) - 1.0f; }
}  // namespace

void StressReceiver::Update() {
  // An exponent above 1 softens small traumas: 0.6 squared gives a shake of 0.36. It must be
  // positive, since pow(0, 0) is 1 and the shake would never end.
  const float shake = std::pow(_trauma, TraumaExponent);
  Transform tr = transform();
  if (shake > 0) {
    const Vec3 pp = _lastPosition, pr = _lastRotation;
    const float t = game().time() * 25.0f;
    _lastPosition = shake * Vec3(MaximumTranslationShake.x * Jitter(0, t), MaximumTranslationShake.y * Jitter(1, t),
                                 MaximumTranslationShake.z * Jitter(2, t));
    _lastRotation = shake * Vec3(MaximumAngularShake.x * Jitter(3, t), MaximumAngularShake.y * Jitter(4, t),
                                 MaximumAngularShake.z * Jitter(5, t));
    // Adds just the difference: going from an offset of 0.3 to 0.5 moves the object by 0.2.
    tr.SetLocalPosition(tr.localPosition() + (_lastPosition - pp));
    tr.SetLocalEulerAngles(tr.localEulerAngles() + _lastRotation - pr);
    _trauma = std::clamp(_trauma - game().deltaTime(), 0.0f, 1.0f);
    return;
  }
  if (IsZero(_lastPosition) && IsZero(_lastRotation)) return;
  tr.SetLocalPosition(tr.localPosition() - _lastPosition);
  tr.SetLocalEulerAngles(tr.localEulerAngles() - _lastRotation);
  // Cleared so that the next frame takes the early return above and does not subtract the offset
  // again.
  _lastPosition = _lastRotation = Vec3(0);
}

}  // namespace pradera
