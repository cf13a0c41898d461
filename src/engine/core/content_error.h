#pragma once
#include <stdexcept>
#include <string>

namespace pradera {

// Bad content: names the file and the place in it.
class ContentError : public std::runtime_error {
 public:
  ContentError(const std::string& file, const std::string& place, const std::string& message)
      : std::runtime_error(file + (place.empty() ? "" : ": " + place) + ": " + message) {}
};

}  // namespace pradera
