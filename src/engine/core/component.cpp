/*
 * Ties a component to its engine: Attach stores the game, owner and class, and the other methods
 * forward to the engine or its scheduler. Attach must come first, with a class, before className
 * is called.
 */
#include "platform/component.h"

#include "engine/core/engine.h"
#include "platform/schema.h"

namespace pradera {
const std::string& Component::className() const { return class_->name; }

void Component::Attach(Game* game, ObjectId owner, const ClassInfo* cls) {
  game_ = game;
  owner_ = owner;
  class_ = cls;
  casts_ = cls ? &cls->casts : nullptr;
}

// Before Attach only the flag is stored. It is set before the engine is told, so a handler that
// sets the same value again returns at once.
void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (!game_) return;
  if (on) EngineOf(*this).OnEnabled(*this);
  else EngineOf(*this).OnDisabled(*this);
}

void Component::Begin(Sequence sequence) { EngineOf(*this).scheduler().Start(*this, std::move(sequence)); }

// The name is copied, so the caller's text need not outlive the delay.
void Component::Invoke(std::string_view method, float delay) {
  EngineOf(*this).scheduler().Invoke(*this, std::string(method), delay, 0, false);
}

void Component::InvokeRepeating(std::string_view method, float delay, float rate) {
  EngineOf(*this).scheduler().Invoke(*this, std::string(method), delay, rate, true);
}

void Component::CancelInvoke(std::string_view method) { EngineOf(*this).scheduler().Cancel(*this, method); }
void Component::CancelInvoke() { EngineOf(*this).scheduler().Cancel(*this, {}); }
bool Component::IsInvoking(std::string_view method) const { return EngineOf(*this).scheduler().IsInvoking(*this, method); }

}  // namespace pradera
