/*
 * Start looks up the followed object by name, and LateUpdate eases heading and height separately
 * before rebuilding the position from them. Distance is not eased, so the horizontal gap stays
 * fixed.
 */
#include "driving/smooth_follow.h"

#include <algorithm>
#include <cmath>

#include "platform/game.h"

namespace pradera {

void SmoothFollow::Describe(Schema<SmoothFollow>& s) {
  s.Field("distance", &SmoothFollow::distance).Field("height", &SmoothFollow::height);
  s.Field("heightDamping", &SmoothFollow::heightDamping).Field("rotationDamping", &SmoothFollow::rotationDamping);
}

float EaseHeading(float current, float wanted, float t) {
  float d = wanted - current;
  // Wraps the difference into 0 to 360, and the next line folds it to the short way. From 350 to
  // 10: -340 becomes 20, so the camera turns on through 360 instead of back.
  d = std::clamp(d - std::floor(d / 360.0f) * 360.0f, 0.0f, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return current + d * std::clamp(t, 0.0f, 1.0f);
}

void SmoothFollow::Start() {
  GameObject found = game().Find("target");
  if (!found) ThrowMissing("active object named 'target'");
  target = found;
}

void SmoothFollow::LateUpdate() {
  if (!target.IsSet()) return;
  const Transform followed = target.transform();
  const Transform self = transform();
  const Vec3 at = followed.position();
  const float wantedHeading = followed.eulerAngles().y;
  const float wantedHeight = at.y + height;
  float heading = self.eulerAngles().y;
  float h = self.position().y;

  const float dt = game().deltaTime();
  heading = EaseHeading(heading, wantedHeading, rotationDamping * dt);
  h += (wantedHeight - h) * std::clamp(heightDamping * dt, 0.0f, 1.0f);

  const float rad = glm::radians(heading);
  // At heading 0 this is `distance` towards negative z, behind a target that faces positive z.
  self.SetPosition(Vec3(at.x - distance * std::sin(rad), h, at.z - distance * std::cos(rad)));
  self.LookAt(at, Vec3(0, 1, 0));
}

}  // namespace pradera
