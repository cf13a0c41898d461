#pragma once
// The one failure the components can meet: something they need is not there.
// The engine catches it around every handler and sequence step and reports it.
#include <stdexcept>
#include <string>

namespace pradera {

class MissingReference : public std::runtime_error {
 public:
  explicit MissingReference(const std::string& what) : std::runtime_error(what) {}
};

[[noreturn]] inline void ThrowMissing(const std::string& what) { throw MissingReference(what); }

template <class P>
P& Require(P* p, const char* what) {
  if (!p) ThrowMissing(what);
  return *p;
}

}  // namespace pradera
