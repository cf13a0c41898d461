#pragma once
#include <stdexcept>
#include <string>

namespace pradera {

// Bad content: names the file and the place in it.
class ContentError : public std::runtime_error {
 public:
  ContentError(const std::string& file, const std::string& place, const std::string& message)
      : std::runtime_error(file + (place.empty() ? "" : ": " + place) + ": " + message) {}
  // Several errors, one a line, each already naming its file and place.
  explicit ContentError(const std::string& lines) : std::runtime_error(lines) {}
};

// A string from the content as an error repeats it: a long one cut short, so that one bad
// name does not make a line of megabytes, and control bytes (a NUL would end the line) shown as ?.
inline std::string Clipped(const std::string& s) {
  std::string out = s.size() <= 80 ? s : s.substr(0, 80) + "...";
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  return out;
}

}  // namespace pradera
