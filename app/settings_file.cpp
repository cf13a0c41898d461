#ifndef __EMSCRIPTEN__
// The desktop's settings file.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "settings.h"

namespace pradera {

SettingsStore SettingsStore::ForThisPlatform() {
  std::filesystem::path base;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') base = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home) base = std::filesystem::path(home) / ".config";
  else base = ".";
  return SettingsStore((base / "pradera" / "settings.json").string());
}

std::optional<std::string> SettingsStore::Read() const {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file_, ec)) return std::nullopt;
  std::ifstream in(file_, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool SettingsStore::Write(const std::string& text) const {
  const std::filesystem::path file(file_);
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  // A crash or a full disk half way leaves the old file whole: the new text goes to a file of
  // its own, reaches the disk, then takes the old one's name in one step.
  const std::string temp = file_ + ".tmp" + std::to_string(::getpid());
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = std::fflush(f) == 0 && ok;
  ok = ::fsync(::fileno(f)) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (ok) ok = std::rename(temp.c_str(), file_.c_str()) == 0;
  if (!ok) std::remove(temp.c_str());
  return ok;
}

}  // namespace pradera
#endif
