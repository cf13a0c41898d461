#include "engine/core/content_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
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

}  // namespace

std::string ReadContentText(const std::string& path, const std::string& from, std::size_t maxBytes) {
  namespace fs = std::filesystem;
  // The reason the system gives, so that a link loop or a missing permission is plain.
  auto cannotRead = [&](int error) { return ContentError(path, "", std::string("cannot read the file (") + std::strerror(error) + ")"); };
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);  // follows links, never opens: a FIFO cannot block here
  if (ec && st.type() != fs::file_type::not_found) throw cannotRead(ec.value());
  if (!fs::exists(st)) {
    if (from.empty()) throw cannotRead(ENOENT);
    throw ContentError(from, "", "'" + path + "' does not exist");
  }
  if (fs::is_directory(st)) throw ContentError(path, "", "is a folder, not a file");
  if (!fs::is_regular_file(st)) throw ContentError(path, "", "is not a regular file");
  const auto size = fs::file_size(path, ec);
  if (ec) throw cannotRead(ec.value());
  if (size > maxBytes)
    throw ContentError(path, "", "the file is larger than the limit of " + std::to_string(maxBytes) + " bytes");
  errno = 0;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!f) throw cannotRead(errno != 0 ? errno : EIO);
  // Reads at most one byte past the limit, in case the file grew after the check.
  std::string text(static_cast<std::size_t>(size) + 1, '\0');
  const std::size_t got = std::fread(text.data(), 1, text.size(), f.get());
  if (std::ferror(f.get())) throw cannotRead(errno != 0 ? errno : EIO);
  if (got > maxBytes) throw ContentError(path, "", "the file is larger than the limit of " + std::to_string(maxBytes) + " bytes");
  text.resize(got);
  return text;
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
  } catch (const std::bad_alloc&) {
    throw ContentError(path, "", "out of memory while reading the file");
  }
}

nlohmann::json ReadContentJson(const std::string& path, const std::string& from) {
  return ParseContentJson(ReadContentText(path, from), path);
}

}  // namespace pradera
