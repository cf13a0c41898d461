#pragma once
// Reading content files safely: only regular files under a size limit (never a FIFO, a device
// or an endless stream), and JSON with bounded nesting and no repeated keys.
#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

namespace pradera {

// Far above the shipped content (the largest file is about 25 KB, the deepest nesting 13).
constexpr std::size_t kMaxContentBytes = 4u << 20;
constexpr int kMaxJsonDepth = 128;

// The whole file; throws ContentError naming `path` (or `from`, when the asker is known and the
// file is missing) unless it is a readable regular file of at most `maxBytes`.
std::string ReadContentText(const std::string& path, const std::string& from, std::size_t maxBytes = kMaxContentBytes);

// A content file is there: on the file system, or where SDL finds it (an Android package's assets).
bool ContentFileExists(const std::string& path);

// Parses JSON text; every parser error becomes a ContentError naming `path` and the line and
// column.
nlohmann::json ParseContentJson(const std::string& text, const std::string& path);

// Both of the above.
nlohmann::json ReadContentJson(const std::string& path, const std::string& from);

}  // namespace pradera
