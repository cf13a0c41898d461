#pragma once
// One scheduler for timed sequences, delayed calls and repeating calls, keyed by the owning
// component. Each frame it collects what is due before running any of it, so anything added
// while it runs waits at least a frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/sequence.h"

namespace pradera {

class SequenceRunner {
 public:
  virtual ~SequenceRunner() = default;
  virtual double now() const = 0;
};

class Scheduler : public SequenceRunner {
 public:
  // How a due item is run, with the engine's failure handling around it.
  using Guard = std::function<void(Component& owner, const std::string& handler, const std::function<void()>& step)>;

  explicit Scheduler(Guard guard) : guard_(std::move(guard)) {}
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
    std::uint64_t serial;
  };
  void Resume(Running& r);

  Guard guard_;
  double now_ = 0;
  std::vector<std::unique_ptr<Running>> sequences_;
  std::vector<Call> calls_;
  std::uint64_t serial_ = 0;
  bool running_ = false;
  int resuming_ = 0;  // sequences being resumed, nested when one starts another
};

}  // namespace pradera
