#include "engine/core/trace.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace pradera {

std::string Trace::Open(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);  // never opens: a FIFO cannot block here
  if (fs::is_directory(st)) return path + ": is a folder, not a file";
  if (fs::exists(st) && !fs::is_regular_file(st)) return path + ": is not a regular file";
  errno = 0;
  auto f = std::make_unique<std::ofstream>(path, std::ios::trunc);
  if (!*f) return path + ": cannot write the file (" + std::strerror(errno != 0 ? errno : EIO) + ")";
  out_ = std::move(f);
  path_ = path;
  return "";
}

bool Trace::Finish() {
  if (!out_) return error_.empty();
  out_->flush();
  if (!out_->good() && error_.empty()) error_ = path_ + ": cannot write the file (" + std::strerror(errno != 0 ? errno : EIO) + ")";
  out_.reset();
  return error_.empty();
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
  if (out_) {
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    written_ += text.size() + 1;
    if (written_ > kMaxBytes) {
      error_ = path_ + ": the trace is larger than the limit of " + std::to_string(kMaxBytes) + " bytes";
      out_.reset();
    } else {
      *out_ << text << '\n';
    }
  }
  if (keep_) kept_.push_back(std::move(line));
}

}  // namespace pradera
