#include "engine/core/trace.h"

#include <cmath>

namespace pradera {

bool Trace::Open(const std::string& path) {
  auto f = std::make_unique<std::ofstream>(path, std::ios::trunc);
  if (!*f) return false;
  out_ = std::move(f);
  return true;
}

bool Trace::Finish() {
  if (!out_) return true;
  out_->flush();
  const bool ok = out_->good();
  out_.reset();
  return ok;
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
  // Names come from content and scripts: a byte that is not UTF-8 must not end the run.
  if (out_) *out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  if (keep_) kept_.push_back(std::move(line));
}

}  // namespace pradera
