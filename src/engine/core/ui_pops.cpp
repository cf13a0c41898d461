/*
 * Compares each label's text with the one last seen and starts a short swelling when it differs.
 * Advance records start times on its own clock; Growth only reads them.
 */
#include "engine/core/ui_pops.h"

#include <cmath>

#include "engine/core/device_view.h"
#include "platform/ui.h"

namespace pradera {
namespace {

std::uint64_t KeyOf(ObjectId id) { return (std::uint64_t(id.generation) << 32) | id.index; }

}  // namespace

void UiPops::Advance(DeviceView& e, float dt) {
  clock_ += dt;
  std::erase_if(started_, [&](const auto& pop) { return clock_ - pop.second >= kSeconds; });
  e.ForEach<Text>([&](SceneObject& o, Text& text) {
    if (!FirstOf<UiRect>(o)) return;
    auto [seen, first] = texts_.try_emplace(KeyOf(o.id), text.text);
    // A label seen for the first time is only recorded, without a pop.
    if (first || seen->second == text.text) return;
    seen->second = text.text;
    started_[KeyOf(o.id)] = clock_;
    if (SceneObject* p = e.Resolve(o.parent); p && FirstOf<Image>(*p)) started_[KeyOf(p->id)] = clock_;
  });
}

void UiPops::Clear() {
  texts_.clear();
  started_.clear();
}

float UiPops::Growth(ObjectId id) const {
  const auto pop = started_.find(KeyOf(id));
  if (pop == started_.end()) return 1;
  const float age = clock_ - pop->second;
  // Half a sine wave: 1 at the start, 1.45 after 0.175 s, 1 again at 0.35 s.
  return age < 0 || age >= kSeconds ? 1 : 1 + 0.45f * std::sin(3.14159265f * age / kSeconds);
}

}  // namespace pradera
