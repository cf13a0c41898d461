#pragma once
// The run's trace: one JSON object per line, each with frame, t (scaled game time), rt (run
// time) and ev, plus the event's own fields.
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace pradera {

class Trace {
 public:
  bool Open(const std::string& path);
  bool enabled() const { return out_ != nullptr; }
  // Flushes and closes the file; false when any of it could not be written (a full disk).
  bool Finish();
  void SetClock(long frame, double t, double rt) {
    frame_ = frame;
    t_ = t;
    rt_ = rt;
  }
  void Event(const char* ev, nlohmann::json fields = nlohmann::json::object());
  // The last events, kept for tests even without a file.
  void KeepInMemory(bool on) { keep_ = on; }
  const std::vector<nlohmann::json>& kept() const { return kept_; }
  void ClearKept() { kept_.clear(); }

 private:
  std::unique_ptr<std::ofstream> out_;
  bool keep_ = false;
  std::vector<nlohmann::json> kept_;
  long frame_ = 0;
  double t_ = 0, rt_ = 0;
};

}  // namespace pradera
