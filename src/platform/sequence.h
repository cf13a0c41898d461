#pragma once
// Timed sequences: coroutines that wait on scaled game time.
//   Sequence CargarSiguienteEscena() { co_await Wait(1.0f); ... }
//   Begin(CargarSiguienteEscena());
// A sequence may await another sequence. Sequences take their parameters by value.
#include <coroutine>
#include <exception>
#include <source_location>
#include <string>
#include <utility>

namespace pradera {

class SequenceRunner;
class Sequence;
class Wait;

// Shared by a sequence and the sequences it awaits: who to resume and when.
struct SequenceTask {
  SequenceRunner* runner = nullptr;
  std::coroutine_handle<> resume;  // innermost suspended coroutine
  double wakeAt = 0;
};

class Sequence {
 public:
  struct promise_type {
    explicit promise_type(std::source_location where = std::source_location::current())
        : function(where.function_name()) {}
    Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto next = h.promise().continuation;
        return next ? next : std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
    // A sequence awaits only waits and other sequences: anything else does not compile.
    Wait& await_transform(Wait& w) noexcept { return w; }
    Wait&& await_transform(Wait&& w) noexcept { return static_cast<Wait&&>(w); }
    Sequence& await_transform(Sequence& s) noexcept { return s; }
    Sequence&& await_transform(Sequence&& s) noexcept { return static_cast<Sequence&&>(s); }
    template <class T>
    void await_transform(T&&) = delete;

    const char* function;
    SequenceTask* task = nullptr;
    std::coroutine_handle<> continuation;
    std::exception_ptr error;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Sequence() { Reset(); }

  Handle handle() const { return handle_; }
  Handle Release() { return std::exchange(handle_, {}); }
  // Name of the method that made the sequence, without class or arguments.
  std::string Name() const;

  // Awaiting a sequence runs it inside the awaiting one.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
  void await_resume() const {
    if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
  }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// co_await Wait(seconds): resume after that much scaled game time (at the earliest the next frame).
class Wait {
 public:
  explicit Wait(float seconds) : seconds_(seconds) {}
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    Suspend(h, h.promise().task);
  }
  void await_resume() const noexcept {}

 private:
  void Suspend(std::coroutine_handle<> h, SequenceTask* task);
  float seconds_;
};

}  // namespace pradera
