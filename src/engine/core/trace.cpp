#include "engine/core/trace.h"

#include <cmath>

namespace pradera {

bool Trace::Open(const std::string& path) {
  auto f = std::make_unique<std::ofstream>(path, std::ios::trunc);
  if (!*f) return false;
  out_ = std::move(f);
  return true;
}

void Trace::Event(const char* ev, nlohmann::json fields) {
  if (!out_ && !keep_) return;
  nlohmann::json line = nlohmann::json::object();
  line["frame"] = frame_;
  // Rounded so traces compare across machines and builds.
  line["t"] = std::round(t_ * 1e5) / 1e5;
  line["rt"] = std::round(rt_ * 1e5) / 1e5;
  line["ev"] = ev;
  for (auto& [k, v] : fields.items()) line[k] = v;
  if (out_) *out_ << line.dump() << '\n';
  if (keep_) kept_.push_back(std::move(line));
}

}  // namespace pradera
