#pragma once
// Scripted input for headless and window runs: one event per line, `at SECONDS EVENT`, where the
// seconds are run time (frames x dt, not slowed by the time scale). Events:
//   press NAME   the active button on the object named NAME is clicked
//   tap NAME     a tap is released on the collider of the object named NAME
//   key back|r   the key is pressed and released in that frame
//   down NAME / up NAME   hold or let go of a key (escape, r), a held button or a drive control
// Lines starting with # are comments.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/input_state.h"

namespace pradera {

struct ScriptEvent {
  double at = 0;
  std::string verb, name;
  int line = 0;
};

class Script {
 public:
  // Throws std::runtime_error "FILE:LINE: message" for a bad line.
  static Script Load(const std::string& path);
  static Script Parse(std::string_view text, const std::string& file);
  static constexpr std::size_t kMaxScriptBytes = 16u << 20;  // a day of scripted play
  static constexpr double kMaxSeconds = 1e8;                  // the longest run: --frames by the longest --dt
  static constexpr std::size_t kMaxEventsPerFrame = 1000;
  // Feeds the events due at run time `rt` into the frame's input; throws std::runtime_error
  // "FILE:LINE: ..." when more than kMaxEventsPerFrame are due.
  void Apply(double rt, InputState& input);
  bool done() const { return next_ >= events_.size(); }
  const std::vector<ScriptEvent>& events() const { return events_; }

 private:
  std::vector<ScriptEvent> events_;
  std::string file_;
  std::size_t next_ = 0;
};

}  // namespace pradera
