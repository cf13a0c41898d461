#pragma once
// What a player's family sets once and the game remembers between runs: read at start, written
// when asked (--remember). On the desktop a JSON file under $XDG_CONFIG_HOME/pradera/, in the browser
// the page's local storage. A new setting is a field here, a line in each of the two functions
// of settings.cpp and, when a flag sets it, a line in ApplyFlags.
#include <optional>
#include <string>

#include "options.h"

namespace pradera {

struct Settings {
  int volume = 100;  // 0..100
  bool mute = false;
  int timeLimit = 0;  // minutes of play before the goodnight screen; 0: none
  bool assist = false;     // driving help
  bool christmas = false;  // open in the Christmas look
};

// The settings a text holds; keys it lacks keep their defaults and keys it does not know are
// left alone. Empty or unreadable text, or a value of the wrong kind or range, gives the
// defaults for what is wrong and `problem` says what (the first thing only).
Settings ParseSettings(const std::string& text, std::string& problem);
std::string SettingsText(const Settings& settings);
// The flags given for this run over the remembered settings.
Settings ApplyFlags(Settings settings, const Options& options);
// What the parents' screen shows and sets, and the settings with what it set.
Preferences PreferencesOf(const Settings& settings);
Settings WithPreferences(Settings settings, const Preferences& p);

// Where the settings live: a file on the desktop, local storage in a page.
class SettingsStore {
 public:
  // The desktop file under $XDG_CONFIG_HOME (or ~/.config); in a page, local storage.
  static SettingsStore ForThisPlatform();
  explicit SettingsStore(std::string file) : file_(std::move(file)) {}

  // The settings, and one log line when they are missing or could not be used.
  Settings Load() const;
  // Written whole or not at all (a temporary file renamed over the old one); false and a log
  // line when it cannot be written.
  bool Save(const Settings& settings) const;
  const std::string& where() const { return file_; }

 private:
  std::optional<std::string> Read() const;
  bool Write(const std::string& text) const;
  std::string file_;  // in a page, only what the log lines call the storage
};

}  // namespace pradera
