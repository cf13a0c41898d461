/*
 * Start gathers the wheels once, and Update then asks each frame whether the vehicle is off the
 * ground or stuck. Bad frames add to one shared timer, and a single good frame clears it, so only
 * an unbroken spell reaches the limit.
 */
#include "driving/restart_when_stuck.h"

#include <cmath>

#include "platform/game.h"
#include "platform/physics.h"

namespace pradera {
namespace {

// Wheels of the object and its active descendants, depth first in tree order.
void CollectWheels(GameObject o, std::vector<GameObject>& out) {
  // An inactive object ends the walk here, so wheels below it are left out even if they are active
  // themselves.
  if (!o.activeSelf()) return;
  if (auto* w = o.TryGet<WheelCollider>(); w && w->enabled()) out.push_back(o);
  Transform t = o.transform();
  for (int i = 0; i < t.childCount(); ++i) CollectWheels(t.GetChild(i), out);
}

}  // namespace

void RestartWhenStuck::Describe(Schema<RestartWhenStuck>& s) {
  s.Field("stuckTimeLimit", &RestartWhenStuck::stuckTimeLimit);
  s.Field("startPosition", &RestartWhenStuck::startPosition);
  s.Method("ResetCar", &RestartWhenStuck::ResetCar);
}

void RestartWhenStuck::Start() {
  wheels_.clear();
  CollectWheels(gameObject(), wheels_);
}

bool RestartWhenStuck::IsAnyWheelGrounded() const {
  // One wheel on the ground is enough. With no wheels the answer is false, and Update treats the
  // vehicle as airborne.
  for (const GameObject& w : wheels_)
    if (w.Get<WheelCollider>().isGrounded()) return true;
  return false;
}

bool RestartWhenStuck::IsCarStuck() const {
  float sum = 0;
  for (const GameObject& w : wheels_) sum += std::abs(w.Get<WheelCollider>().rpm());
  float mean = sum / static_cast<float>(wheels_.size());  // NaN without wheels: not stuck
  if (!(mean > 10.0f)) return false;
  Vec3 v = Get<Rigidbody>().velocity();
  // Compares squared speed, which saves a root: 0.01 means slower than 0.1 units a second.
  return glm::dot(v, v) < 0.01f;
}

void RestartWhenStuck::Update() {
  if (!IsAnyWheelGrounded() || IsCarStuck()) {
    stuckTime_ += game().deltaTime();
    if (stuckTime_ > stuckTimeLimit) {
      ResetCar();
      stuckTime_ = 0;
    }
  } else {
    stuckTime_ = 0;
  }
  if (game().KeyWentDown(Key::R)) {
    ResetCar();
    stuckTime_ = 0;
  }
}

void RestartWhenStuck::ResetCar() {
  Transform self = transform();
  Transform start = startPosition.transform();
  self.SetPosition(start.position());
  self.SetRotation(start.rotation());
  Get<Rigidbody>().SetVelocity(Vec3(0, 0, 0));
}

}  // namespace pradera
