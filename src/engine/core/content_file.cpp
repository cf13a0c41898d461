#include "engine/core/content_file.h"

#include <SDL_rwops.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/content_error.h"

namespace pradera {
namespace {

std::string LineAndColumn(const std::string& text, std::size_t byte) {
  std::size_t line = 1, col = 1;
  for (std::size_t i = 0; i < std::min(byte > 0 ? byte - 1 : 0, text.size()); ++i) {
    if (text[i] == '\n') ++line, col = 1;
    else ++col;
  }
  return "line " + std::to_string(line) + " column " + std::to_string(col);
}

// Raised from the parser callback; turned into a ContentError with the file name.
struct JsonLimit {
  std::string message;
};

// Android's package assets are not on the file system, but SDL reads them by a relative path.
#ifdef __ANDROID__
constexpr bool kPackageAssets = true;
#else
constexpr bool kPackageAssets = false;
#endif

}  // namespace

std::string ReadContentText(const std::string& path, const std::string& from, std::size_t maxBytes) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);  // follows links, never opens: a FIFO cannot block here
  const bool onDisk = !ec && fs::exists(st);
  if (onDisk) {
    if (fs::is_directory(st)) throw ContentError(path, "", "is a folder, not a file");
    if (!fs::is_regular_file(st)) throw ContentError(path, "", "is not a regular file");
  }
  auto missing = [&] {
    if (from.empty()) return ContentError(path, "", "cannot read the file");
    return ContentError(from, "", "'" + path + "' does not exist");
  };
  if (!onDisk && !kPackageAssets) throw missing();
  // Read through SDL, which on Android also finds a relative path among the package's assets.
  std::unique_ptr<SDL_RWops, int (*)(SDL_RWops*)> f(SDL_RWFromFile(path.c_str(), "rb"), &SDL_RWclose);
  if (!f) {
    if (onDisk) throw ContentError(path, "", "cannot read the file");
    throw missing();
  }
  const Sint64 size = SDL_RWsize(f.get());
  if (size < 0) throw ContentError(path, "", "cannot read the file");
  if (static_cast<std::uint64_t>(size) > maxBytes)
    throw ContentError(path, "", "the file is larger than the limit of " + std::to_string(maxBytes) + " bytes");
  // Reads at most one byte past the limit, in case the file grew after the check.
  std::string text(static_cast<std::size_t>(size) + 1, '\0');
  std::size_t got = 0;
  while (got < text.size()) {
    const std::size_t n = SDL_RWread(f.get(), text.data() + got, 1, text.size() - got);
    if (n == 0) break;
    got += n;
  }
  if (got > maxBytes) throw ContentError(path, "", "the file is larger than the limit of " + std::to_string(maxBytes) + " bytes");
  text.resize(got);
  return text;
}

bool ContentFileExists(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) return true;
  if (!kPackageAssets) return false;
  SDL_RWops* f = SDL_RWFromFile(path.c_str(), "rb");
  if (f) SDL_RWclose(f);
  return f != nullptr;
}

nlohmann::json ParseContentJson(const std::string& text, const std::string& path) {
  // Keys seen so far in each open object, to refuse repeated ones (the parser would keep the
  // last silently).
  std::vector<std::set<std::string>> keys;
  auto check = [&](int depth, nlohmann::json::parse_event_t ev, nlohmann::json& parsed) {
    using E = nlohmann::json::parse_event_t;
    if (depth > kMaxJsonDepth) throw JsonLimit{"nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"};
    if (ev == E::object_start) keys.emplace_back();
    else if (ev == E::object_end && !keys.empty()) keys.pop_back();
    else if (ev == E::key && !keys.empty() && !keys.back().insert(parsed.get<std::string>()).second)
      throw JsonLimit{"the key '" + parsed.get<std::string>() + "' appears twice in one object"};
    return true;
  };
  try {
    return nlohmann::json::parse(text, check);
  } catch (const JsonLimit& e) {
    throw ContentError(path, "", e.message);
  } catch (const nlohmann::json::parse_error& e) {
    throw ContentError(path, LineAndColumn(text, e.byte), "malformed JSON");
  } catch (const nlohmann::json::exception& e) {
    // For example a number beyond the range of a double.
    throw ContentError(path, "", std::string("bad JSON: ") + e.what());
  }
}

nlohmann::json ReadContentJson(const std::string& path, const std::string& from) {
  return ParseContentJson(ReadContentText(path, from), path);
}

}  // namespace pradera
