#include "engine/core/scheduler.h"

#include <algorithm>
#include <limits>

#include "platform/missing.h"
#include "platform/schema.h"

namespace pradera {
namespace {
// Waits on game time need slack: ten frames of 0.1 s do not add up to exactly 1.0.
constexpr double kEpsilon = 1e-6;

void DestroyChain(Sequence::Handle root) {
  // Awaited child sequences live in their parent's frame and go with it.
  if (root) root.destroy();
}
}  // namespace

std::string Sequence::Name() const {
  if (!handle_) return {};
  std::string f = handle_.promise().function;
  // The argument list is the last bracket: clang writes "(anonymous namespace)" before it.
  int depth = 0;
  for (std::size_t i = f.size(); i-- > 0;) {
    if (f[i] == ')') ++depth;
    else if (f[i] == '(' && --depth == 0) {
      f.resize(i);
      break;
    }
  }
  auto colon = f.rfind("::");
  if (colon != std::string::npos) f = f.substr(colon + 2);
  auto space = f.rfind(' ');
  if (space != std::string::npos) f = f.substr(space + 1);
  return f;
}

std::coroutine_handle<> Sequence::await_suspend(Handle awaiting) noexcept {
  handle_.promise().task = awaiting.promise().task;
  handle_.promise().continuation = awaiting;
  return handle_;
}

void Wait::Suspend(std::coroutine_handle<> h, SequenceTask* task) {
  task->resume = h;
  task->wakeAt = task->runner->now() + std::max(0.0f, seconds_);
}

void Scheduler::Start(Component& owner, Sequence sequence) {
  if (!sequence.handle()) return;
  auto r = std::make_unique<Running>();
  r->owner = &owner;
  r->name = sequence.Name();
  r->root = sequence.Release();
  r->task = std::make_unique<SequenceTask>();
  r->task->runner = this;
  r->task->resume = r->root;
  r->task->wakeAt = now_;
  r->root.promise().task = r->task.get();
  Running& ref = *r;
  sequences_.push_back(std::move(r));
  Resume(ref);
}

void Scheduler::Resume(Running& r) {
  auto h = r.task->resume;
  r.task->resume = {};
  ++resuming_;
  auto step = [&] {
    h.resume();
    // Failures inside the sequence surface at its root once the chain has unwound.
    if (r.root.done() && r.root.promise().error) {
      auto e = r.root.promise().error;
      r.root.promise().error = nullptr;
      std::rethrow_exception(e);
    }
  };
  host_.RunStep(*r.owner, r.name, step);
  --resuming_;
  if (r.root.done() || !r.task->resume) r.dead = dead_ = true;
  else nextDue_ = std::min(nextDue_, r.task->wakeAt);
}

void Scheduler::Invoke(Component& owner, std::string method, double delay, double rate, bool repeating) {
  calls_.push_back({&owner, std::move(method), now_ + std::max(0.0, delay), std::max(0.0, rate), repeating, false});
  nextDue_ = std::min(nextDue_, calls_.back().due);
}

void Scheduler::Cancel(const Component& owner, std::string_view method) {
  for (auto& c : calls_)
    if (c.owner == &owner && (method.empty() || c.method == method)) c.dead = dead_ = true;
}

bool Scheduler::IsInvoking(const Component& owner, std::string_view method) const {
  for (auto& c : calls_)
    if (!c.dead && c.owner == &owner && (method.empty() || c.method == method)) return true;
  return false;
}

void Scheduler::RunDue() {
  if (now_ + kEpsilon < nextDue_) return;
  // Collect first: what is added while the due items run waits for a later frame.
  nextDue_ = std::numeric_limits<double>::infinity();
  dueSequences_.clear();
  for (auto& s : sequences_) {
    if (s->dead || !s->task->resume) continue;
    if (s->task->wakeAt <= now_ + kEpsilon) dueSequences_.push_back(s.get());
    else nextDue_ = std::min(nextDue_, s->task->wakeAt);
  }
  // Calls by place: nothing leaves calls_ while they run (only Compact removes, and not now).
  dueCalls_.clear();
  for (std::size_t i = 0; i < calls_.size(); ++i) {
    if (calls_[i].dead) continue;
    if (calls_[i].due <= now_ + kEpsilon) dueCalls_.push_back(i);
    else nextDue_ = std::min(nextDue_, calls_[i].due);
  }

  running_ = true;
  for (Running* s : dueSequences_)
    if (!s->dead) Resume(*s);
  for (std::size_t i : dueCalls_) {
    Call& c = calls_[i];
    if (c.dead) continue;
    Component* owner = c.owner;
    if (c.repeating) {
      c.due += std::max(c.rate, 1e-9);
      nextDue_ = std::min(nextDue_, c.due);
    } else {
      c.dead = dead_ = true;
    }
    const ClassInfo& info = owner->classInfo();
    auto m = info.methods.find(c.method);
    if (m == info.methods.end()) {
      const std::string method = c.method;  // the call may add calls and move calls_
      auto missing = [&] { ThrowMissing("method '" + method + "' of " + info.name); };
      host_.RunStep(*owner, method, missing);
      continue;
    }
    auto call = [&] { m->second(*owner); };
    host_.RunStep(*owner, m->first, call);
  }
  running_ = false;
  Compact();
}

void Scheduler::Forget(const Component& owner) {
  // Only marks: the sequence being forgotten may be the one running now (a first segment that
  // removes its own object). Its frame goes at the next compaction.
  for (auto& s : sequences_)
    if (s->owner == &owner) s->dead = dead_ = true;
  for (auto& c : calls_)
    if (c.owner == &owner) c.dead = dead_ = true;
}

void Scheduler::Compact() {
  if (running_ || resuming_ > 0 || !dead_) return;
  dead_ = false;
  for (auto& s : sequences_)
    if (s->dead && s->root) {
      DestroyChain(s->root);
      s->root = {};
    }
  std::erase_if(sequences_, [](const auto& s) { return s->dead; });
  std::erase_if(calls_, [](const Call& c) { return c.dead; });
}

void Scheduler::Clear() {
  for (auto& s : sequences_) s->dead = true;
  for (auto& c : calls_) c.dead = true;
  dead_ = true;
  Compact();
}

bool Scheduler::Busy() const { return running_ || resuming_ > 0; }

}  // namespace pradera
