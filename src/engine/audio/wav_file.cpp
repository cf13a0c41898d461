/*
 * Builds a complete WAV image in memory, header first and samples after, and writes it in one go,
 * so both size fields are known before the file is opened.
 */
#include "engine/audio/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace pradera {
namespace {

void Put(std::string& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));  // little-endian
}

}  // namespace

bool WriteWav(const std::string& path, const std::vector<float>& mono, int sampleRate, std::string& error) {
  const auto dataBytes = static_cast<std::uint32_t>(mono.size() * 2);
  std::string out = "RIFF";
  // The size counts what follows this field: 4 bytes of "WAVE", 24 of format chunk and 8 of data
  // chunk header make 36.
  Put(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  Put(out, 16, 4);                                      // format chunk size
  Put(out, 1, 2);                                       // PCM
  Put(out, 1, 2);                                       // mono
  Put(out, static_cast<std::uint32_t>(sampleRate), 4);
  Put(out, static_cast<std::uint32_t>(sampleRate) * 2, 4);  // bytes per second
  Put(out, 2, 2);                                       // bytes per frame
  Put(out, 16, 2);                                      // bits per sample
  out += "data";
  Put(out, dataBytes, 4);
  for (float s : mono) {
    // Clamping comes before scaling, or a sample of 1.5 would overflow 16 bits.
    const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    Put(out, static_cast<std::uint16_t>(v), 2);
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
  // The flush brings a late write error out here; the closing call's result is dropped.
  if (!f || std::fwrite(out.data(), 1, out.size(), f.get()) != out.size() || std::fflush(f.get()) != 0) {
    error = "cannot write '" + path + "'";
    return false;
  }
  return true;
}

}  // namespace pradera
