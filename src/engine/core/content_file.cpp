#include "engine/core/content_file.h"

#include <SDL_rwops.h>

#include <cstdint>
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

// Android's package assets are not on the file system, but SDL reads them by a relative path.
#ifdef __ANDROID__
constexpr bool kPackageAssets = true;
#else
constexpr bool kPackageAssets = false;
#endif

// The library's DOM builder, with the nesting bounded and repeated keys refused (the parser
// would keep the last silently). Its callback interface does the same but scans the enclosing
// container at the end of every object, which makes a long array of objects quadratic.
class CheckedDomBuilder {
 public:
  using Json = nlohmann::json;
  explicit CheckedDomBuilder(Json& out) : dom_(out) {}
  bool null() { return dom_.null(); }
  bool boolean(bool v) { return dom_.boolean(v); }
  bool number_integer(Json::number_integer_t v) { return dom_.number_integer(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return dom_.number_unsigned(v); }
  bool number_float(Json::number_float_t v, const Json::string_t& text) { return dom_.number_float(v, text); }
  bool string(Json::string_t& v) { return dom_.string(v); }
  bool binary(Json::binary_t& v) { return dom_.binary(v); }
  bool start_object(std::size_t n) {
    Enter();
    keys_.emplace_back();
    return dom_.start_object(n);
  }
  bool key(Json::string_t& k) {
    if (!keys_.back().insert(k).second) throw JsonLimit{"the key '" + Clipped(k) + "' appears twice in one object"};
    return dom_.key(k);
  }
  bool end_object() {
    keys_.pop_back();
    --depth_;
    return dom_.end_object();
  }
  bool start_array(std::size_t n) {
    Enter();
    return dom_.start_array(n);
  }
  bool end_array() {
    --depth_;
    return dom_.end_array();
  }
  template <class Exception>
  bool parse_error(std::size_t at, const std::string& token, const Exception& e) {
    return dom_.parse_error(at, token, e);
  }

 private:
  void Enter() {
    if (++depth_ > kMaxJsonDepth) throw JsonLimit{"nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"};
  }
  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  std::vector<std::set<std::string>> keys_;  // those of each open object
  int depth_ = 0;
};

}  // namespace

std::string ReadContentText(const std::string& path, const std::string& from, std::size_t maxBytes) {
  namespace fs = std::filesystem;
  // The reason the system gives, so that a link loop or a missing permission is plain.
  auto cannotRead = [&](int error) { return ContentError(path, "", std::string("cannot read the file (") + std::strerror(error) + ")"); };
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);  // follows links, never opens: a FIFO cannot block here
  if (ec && st.type() != fs::file_type::not_found) throw cannotRead(ec.value());
  const bool onDisk = fs::exists(st);
  if (onDisk) {
    if (fs::is_directory(st)) throw ContentError(path, "", "is a folder, not a file");
    if (!fs::is_regular_file(st)) throw ContentError(path, "", "is not a regular file");
  }
  auto missing = [&] {
    if (from.empty()) return cannotRead(ENOENT);
    return ContentError(from, "", "'" + path + "' does not exist");
  };
  if (!onDisk && !kPackageAssets) throw missing();
  // Read through SDL, which on Android also finds a relative path among the package's assets.
  errno = 0;
  std::unique_ptr<SDL_RWops, int (*)(SDL_RWops*)> f(SDL_RWFromFile(path.c_str(), "rb"), &SDL_RWclose);
  if (!f) {
    if (onDisk) throw cannotRead(errno != 0 ? errno : EIO);
    throw missing();
  }
  const Sint64 size = SDL_RWsize(f.get());
  if (size < 0) throw cannotRead(EIO);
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
  try {
    nlohmann::json out;
    CheckedDomBuilder builder(out);
    nlohmann::json::sax_parse(text, &builder);
    return out;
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
