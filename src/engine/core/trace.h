#pragma once
// The run's trace: one JSON object per line, each with frame, t (scaled game time), rt (run
// time) and ev, plus the event's own fields.
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace pradera {

class Trace {
 public:
  // Past this the run's trace stops and the run fails: a runaway script must not fill the disk.
  static constexpr std::uint64_t kMaxBytes = 512ull << 20;
  // "" when the file is open, else why not. Only a regular file (new or old) is written: a FIFO
  // nobody reads would block the run before its first frame.
  std::string Open(const std::string& path);
  bool enabled() const { return out_ != nullptr; }
  // Flushes and closes the file; false when any of it could not be written (a full disk, the
  // size limit), and error() says why.
  bool Finish();
  const std::string& error() const { return error_; }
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
  std::string path_, error_;
  std::uint64_t written_ = 0;
  bool keep_ = false;
  std::vector<nlohmann::json> kept_;
  long frame_ = 0;
  double t_ = 0, rt_ = 0;
};

}  // namespace pradera
