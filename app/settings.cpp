/*
 * Turns settings into JSON text and back, and lays this run's flags or the parents' choices over
 * them. Load gets the text from Read, and ParseSettings starts from the defaults and replaces just
 * the values that pass their checks, so one bad value does not cost the others. Save passes
 * SettingsText to Write; its key names must match those ParseSettings asks for.
 */
#include "settings.h"

#include <SDL.h>

#include <nlohmann/json.hpp>

namespace pradera {
namespace {

using nlohmann::json;

void ReadInt(const json& j, const char* key, int min, int max, int& out, std::string& problem) {
  // Needed before j[key]: on a const json, operator[] with a missing key is undefined behaviour.
  if (!j.contains(key)) return;
  const json& v = j[key];
  // The range is checked as long long before narrowing, so 4294967297 cannot wrap to 1 and pass. A
  // fraction such as 50.0 is refused.
  if (v.is_number_integer() && v.get<long long>() >= min && v.get<long long>() <= max) {
    out = v.get<int>();
  } else if (problem.empty()) {
    problem = std::string("'") + key + "' is not a whole number from " + std::to_string(min) + " to " +
              std::to_string(max);
  }
}

void ReadBool(const json& j, const char* key, bool& out, std::string& problem) {
  if (!j.contains(key)) return;
  if (j[key].is_boolean()) out = j[key].get<bool>();
  else if (problem.empty()) problem = std::string("'") + key + "' is not true or false";
}

}  // namespace

Settings ParseSettings(const std::string& text, std::string& problem) {
  Settings s;
  problem.clear();
  // With exceptions off, broken text gives a discarded value, which is not an object either.
  const json j = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!j.is_object()) {
    problem = text.find_first_not_of(" \t\r\n") == std::string::npos ? "empty" : "not a JSON object";
    return s;
  }
  ReadInt(j, "volume", 0, 100, s.volume, problem);
  ReadBool(j, "mute", s.mute, problem);
  ReadInt(j, "timeLimit", 0, 600, s.timeLimit, problem);
  ReadBool(j, "assist", s.assist, problem);
  ReadBool(j, "christmas", s.christmas, problem);
  return s;
}

std::string SettingsText(const Settings& s) { return json{{"volume", s.volume}, {"mute", s.mute}, {"timeLimit", s.timeLimit}, {"assist", s.assist}, {"christmas", s.christmas}}.dump(1) + "\n"; }

Settings ApplyFlags(Settings s, const Options& o) {
  // Tests whether the flag was given, not its value, so --volume 0 does replace a remembered 80.
  if (o.volume) s.volume = *o.volume;
  if (o.mute) s.mute = *o.mute;
  if (o.timeLimit) s.timeLimit = *o.timeLimit;
  if (o.assist) s.assist = true;
  return s;
}

// Filled by position, so this order has to follow the fields of Preferences. mute is not passed
// on, and WithPreferences leaves it as it was.
Preferences PreferencesOf(const Settings& s) { return {s.volume, s.assist, s.timeLimit, s.christmas}; }

Settings WithPreferences(Settings s, const Preferences& p) {
  s.volume = p.volume;
  s.assist = p.assist;
  s.timeLimit = p.timeLimit;
  s.christmas = p.christmas;
  return s;
}

Settings SettingsStore::Load() const {
  const std::optional<std::string> text = Read();
  if (!text) {
    SDL_Log("settings: none saved in %s yet; the defaults", where().c_str());
    return {};
  }
  std::string problem;
  Settings s = ParseSettings(*text, problem);
  if (!problem.empty()) SDL_Log("settings: %s: %s; the defaults for it", where().c_str(), problem.c_str());
  return s;
}

bool SettingsStore::Save(const Settings& s) const {
  if (Write(SettingsText(s))) return true;
  SDL_Log("settings: cannot write %s; they are not kept", where().c_str());
  return false;
}

}  // namespace pradera
