/*
 * Turns label changes and button presses into trace events, sounds and calls on scene components.
 * A button's actions name an object, a component class and a method; each is looked up when it
 * fires, and one that does not resolve is reported instead of called. Press and Release share
 * held_, so release actions run only after a press that was taken.
 */
#include "platform/ui.h"

#include "engine/core/engine.h"

namespace pradera {
namespace {

void Invoke(Engine& e, const ButtonAction& action) {
  SceneObject* o = e.Resolve(action.target.id());
  if (!o || o->removed) {
    e.ReportMissing(nullptr, action.method, "button target of '" + action.component + "." + action.method + "'");
    return;
  }
  for (auto& c : o->components) {
    if (c->className() != action.component) continue;
    auto m = c->classInfo().methods.find(action.method);
    // Only the first component of the class counts: without the method, the search ends and is
    // reported below.
    if (m == c->classInfo().methods.end()) break;
    Component& target = *c;
    e.Guard(target, action.method, [&] { m->second(target); });
    return;
  }
  e.ReportMissing(nullptr, action.method, "component " + action.component + " on '" + o->name + "'");
}

void InvokeAll(Engine& e, const std::vector<ButtonAction>& actions) {
  // Copy: an action may change the button's own bindings.
  for (const ButtonAction& a : std::vector<ButtonAction>(actions)) Invoke(e, a);
}

}  // namespace

void Text::SetText(std::string t) {
  text = std::move(t);
  static_cast<Engine&>(game()).trace().Event("text", {{"object", gameObject().name()}, {"text", text}});
}

bool GateHold::Update(int hands, float dt) {
  if (hands < 2) {
    held_ = 0;
    spent_ = false;
    return false;
  }
  // One firing per hold: fewer than two hands must be seen before the time counts again.
  if (spent_) return false;
  held_ += dt;
  if (held_ < kSeconds) return false;
  held_ = 0;
  spent_ = true;
  return true;
}

void Button::Click() {
  if (!interactable) return;
  Engine& e = static_cast<Engine&>(game());
  e.trace().Event("press", {{"object", gameObject().name()}});
  Answer();
  InvokeAll(e, onClick);
}

void Button::Press() {
  if (!interactable || held_) return;
  held_ = true;
  Answer();
  InvokeAll(static_cast<Engine&>(game()), onPress);
}

void Button::Answer() {
  if (!sound) return;
  Engine& e = static_cast<Engine&>(game());
  e.trace().Event("sound", {{"object", gameObject().name()}, {"clip", sound->name}, {"how", "one_shot"}});
  if (auto* a = e.devices().audio) a->OneShot(gameObject().id(), sound.get(), 1);
}

void Button::Release() {
  // interactable is not asked here, so a button switched off while held still gets its release.
  if (!held_) return;
  held_ = false;
  InvokeAll(static_cast<Engine&>(game()), onRelease);
}

}  // namespace pradera
