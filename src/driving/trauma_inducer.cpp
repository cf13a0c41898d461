/*
 * Start launches a sequence that waits, plays the particles and then doses the receivers in one
 * pass, without further pauses.
 */
#include "driving/trauma_inducer.h"

#include <algorithm>

#include "driving/stress_receiver.h"
#include "platform/game.h"
#include "platform/rendering.h"

namespace pradera {

void TraumaInducer::Describe(Schema<TraumaInducer>& s) {
  s.Field("Delay", &TraumaInducer::Delay).Field("MaximumStress", &TraumaInducer::MaximumStress).Field("Range", &TraumaInducer::Range);
}

namespace {
void PlayTree(Transform t) {
  for (auto& c : t.gameObject().data().components)
    if (auto* ps = dynamic_cast<ParticleSystem*>(c.get())) ps->Play();
  // An inactive child is skipped together with everything below it.
  for (int i = 0; i < t.childCount(); ++i)
    if (GameObject child = t.GetChild(i); child.activeSelf()) PlayTree(child.transform());
}
}  // namespace

void TraumaInducer::PlayParticles() { PlayTree(transform()); }

Sequence TraumaInducer::Inducir() {
  co_await Wait(Delay);
  PlayParticles();
  // Read after the wait, so an effect that has moved shakes from where it is now.
  const Vec3 from = transform().position();
  for (GameObject o : game().FindAllActive()) {
    auto* receiver = o.TryGet<StressReceiver>();
    if (!receiver) continue;
    const float dist = glm::length(from - o.transform().position());
    if (dist > Range) continue;
    const float r = Range > 0 ? std::clamp(dist / Range, 0.0f, 1.0f) : 0.0f;  // a range of 0 reaches only its own spot
    // The dose falls off with the square of the distance: with the defaults, 22.5 units away gives
    // r = 0.5 and 0.6 * 0.75 = 0.45.
    receiver->InduceStress(MaximumStress * (1 - r * r));
  }
}

}  // namespace pradera
