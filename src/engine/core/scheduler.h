#pragma once
// One scheduler for timed sequences, delayed calls and repeating calls, keyed by the owning
// component. Each frame it collects what is due before running any of it, so anything added
// while it runs waits at least a frame.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/component.h"
#include "platform/sequence.h"

namespace pradera {

class SequenceRunner {
 public:
  virtual ~SequenceRunner() = default;
  virtual double now() const = 0;
};

// A step handed to the host to run: a reference to a callable, so no function object is built.
class StepRef {
 public:
  template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, StepRef>)
  StepRef(F& f) : target_(&f), call_([](void* t) { (*static_cast<F*>(t))(); }) {}
  void operator()() const { call_(target_); }

 private:
  void* target_;
  void (*call_)(void*);
};

// Runs a due item with the engine's failure handling around it.
class SchedulerHost {
 public:
  virtual ~SchedulerHost() = default;
  virtual void RunStep(Component& owner, std::string_view handler, StepRef step) = 0;
};

class Scheduler : public SequenceRunner {
 public:
  explicit Scheduler(SchedulerHost& host) : host_(host) {}
  double now() const override { return now_; }
  void SetNow(double t) { now_ = t; }

  // Runs the sequence at once up to its first wait (as a handler call would).
  void Start(Component& owner, Sequence sequence);
  void Invoke(Component& owner, std::string method, double delay, double rate, bool repeating);
  void Cancel(const Component& owner, std::string_view method);  // empty: all of the owner's calls
  bool IsInvoking(const Component& owner, std::string_view method) const;

  // Runs everything due at now(); each item at most once.
  void RunDue();
  // The component's object is gone: its items are marked and never run again; their frames
  // are freed by the next compaction.
  void Forget(const Component& owner);
  // Frees what is marked; does nothing while a sequence or the per-frame run is under way.
  // The engine calls it at the end of every frame.
  void Compact();
  void Clear();
  bool Busy() const;
  std::size_t size() const { return sequences_.size() + calls_.size(); }

 private:
  struct Running {
    Component* owner;
    std::string name;
    Sequence::Handle root;
    std::unique_ptr<SequenceTask> task;
    bool dead = false;
  };
  struct Call {
    Component* owner;
    std::string method;
    double due;
    double rate;
    bool repeating;
    bool dead = false;
  };
  void Resume(Running& r);

  SchedulerHost& host_;
  double now_ = 0;
  // The earliest time anything may fall due, never later than the truth: the frames before it
  // look at nothing.
  double nextDue_ = 0;
  bool dead_ = false;  // something is marked dead: the next compaction has work
  std::vector<std::unique_ptr<Running>> sequences_;
  std::vector<Call> calls_;
  // What one RunDue found due, kept so a frame allocates nothing.
  std::vector<Running*> dueSequences_;
  std::vector<std::size_t> dueCalls_;
  bool running_ = false;
  int resuming_ = 0;  // sequences being resumed, nested when one starts another
};

}  // namespace pradera
