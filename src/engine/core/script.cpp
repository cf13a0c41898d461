/*
 * Turns a text of timed input events into a list sorted by time, then replays it into each frame's
 * InputState. Parse refuses a malformed line with its file and line number, so Apply picks verbs
 * and re-reads their arguments without checking them again. The two share events_ and next_, the
 * replay position, which only moves forward: each event is applied once, at the first call whose
 * run time has reached it.
 */
#include "engine/core/script.h"

#include "engine/core/content_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace pradera {
namespace {

// The carriage return counts as blank, so lines ending in CR LF parse like the others.
std::string Trim(const std::string& s) {
  auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// Writes k only when it returns true; on false the caller takes the name for a button or control.
bool KeyNamed(const std::string& n, Key& k) {
  if (n == "escape" || n == "back-key") k = Key::Back;
  else if (n == "r") k = Key::R;
  else return false;
  return true;
}

}  // namespace

Script Script::Load(const std::string& path) {
  // A regular file of bounded size: a FIFO or a device would block or never end.
  return Parse(ReadContentText(path, "", kMaxScriptBytes), path);
}

Script Script::Parse(std::string_view text, const std::string& file) {
  Script s;
  int line = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t eol = text.find('\n', start);
    // A last line without a newline ends at the text's end; start then passes text.size() and the
    // loop stops.
    if (eol == std::string_view::npos) eol = text.size();
    const std::string_view raw = text.substr(start, eol - start);
    start = eol + 1;
    ++line;
    std::string l = Trim(std::string(raw));
    if (l.empty() || l[0] == '#') continue;
    auto fail = [&](const std::string& m) { throw std::runtime_error(file + ":" + std::to_string(line) + ": " + m); };
    std::istringstream words(l);
    std::string at, seconds, verb;
    words >> at >> seconds >> verb;
    if (at != "at") fail("expected 'at SECONDS EVENT'");
    // Decimal only (strtod would also take "inf", "nan" and hexadecimal), and within a run.
    const bool plain = !seconds.empty() && seconds.find_first_not_of("0123456789.eE+-") == std::string::npos;
    char* end = nullptr;
    errno = 0;
    // The -1 is never used as a time: !plain is tested first below, which also keeps the null end
    // from being read. "1-2" passes the character check but stops at the '-', and "1e999" sets
    // errno, which strtod never clears itself.
    const double t = plain ? std::strtod(seconds.c_str(), &end) : -1;
    if (!plain || *end != '\0' || errno != 0 || !(t >= 0)) fail("bad time '" + seconds + "'");
    if (t > kMaxSeconds) fail("the time " + seconds + " is beyond the longest run (" + std::to_string(static_cast<long>(kMaxSeconds)) + " s)");
    std::string rest;
    std::getline(words, rest);
    rest = Trim(rest);
    if (verb == "press" || verb == "tap" || verb == "down" || verb == "up") {
      if (rest.empty()) fail(verb + " needs an object or key name");
    } else if (verb == "hands") {
      std::istringstream parts(rest);
      std::string name;
      int n = -1;
      // "gate 3" passes; "gate", "gate -1" and "gate 3 x" all fail.
      if (!(parts >> name >> n) || n < 0 || !(parts >> std::ws).eof()) fail("hands needs a gate's object name and a count of fingers");
    } else if (verb == "key") {
      if (rest != "back" && rest != "r") fail("key must be 'back' or 'r'");
    } else {
      fail("unknown event '" + verb + "' (press, tap, key, down, up, hands)");
    }
    s.events_.push_back({t, verb, rest, line});
  }
  // Stable, so events with equal times keep their order in the file: a down and an up both at 2
  // still press before they release.
  std::stable_sort(s.events_.begin(), s.events_.end(), [](const ScriptEvent& a, const ScriptEvent& b) { return a.at < b.at; });
  s.file_ = file;
  return s;
}

void Script::Apply(double rt, InputState& input) {
  constexpr double kSlack = 1e-6;
  // The slack takes an event at 0.3 when summed frame times give 0.2999999, not a frame later.
  for (std::size_t applied = 0; next_ < events_.size() && events_[next_].at <= rt + kSlack; ++applied) {
    // Each event costs a search of the scene: a flood in one frame would stall it for minutes.
    if (applied == kMaxEventsPerFrame)
      throw std::runtime_error(file_ + ":" + std::to_string(events_[next_].line) + ": more than " + std::to_string(kMaxEventsPerFrame) +
                               " events fall in one frame");
    const ScriptEvent& e = events_[next_++];
    Key k;
    if (e.verb == "press") {
      input.presses.push_back(e.name);
    } else if (e.verb == "tap") {
      input.taps.push_back(e.name);
    } else if (e.verb == "hands") {
      std::istringstream parts(e.name);
      std::string name;
      int n = 0;
      parts >> name >> n;
      input.hands[name] = n;
    } else if (e.verb == "key") {
      k = e.name == "back" ? Key::Back : Key::R;
      input.Press(k);
      input.Release(k);
    } else if (e.verb == "down") {
      if (KeyNamed(e.name, k)) {
        input.Press(k);
      } else {
        // The name enters both lists here; the up branch erases it from controls only.
        input.buttonDowns.push_back(e.name);
        input.controls.insert(e.name);
      }
    } else if (e.verb == "up") {
      if (KeyNamed(e.name, k)) {
        input.Release(k);
      } else {
        input.buttonUps.push_back(e.name);
        input.controls.erase(e.name);
      }
    }
  }
}

}  // namespace pradera
