/*
 * Turns an Ogg Vorbis file in memory into mono float samples, one decoder frame at a time, and
 * reports unusable input as a ContentError.
 */
#include "engine/core/recording.h"

#include <memory>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "engine/core/content_error.h"

namespace pradera {

Recording DecodeOggVorbis(const std::string& bytes, const std::string& file, float maxSeconds) {
  int error = 0;
  // The deleter closes the decoder on the throwing paths below as well.
  std::unique_ptr<stb_vorbis, void (*)(stb_vorbis*)> v(
      stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()), &error, nullptr),
      &stb_vorbis_close);
  if (!v) throw ContentError(file, "", "not an Ogg Vorbis file (decoder error " + std::to_string(error) + ")");
  const stb_vorbis_info info = stb_vorbis_get_info(v.get());
  if (info.sample_rate < 8000 || info.sample_rate > 192000 || info.channels < 1)
    throw ContentError(file, "", "unsupported rate or channels");
  Recording r;
  r.rate = static_cast<int>(info.sample_rate);
  // The length in the header can lie; decoding stops at the limit whatever it says.
  const auto limit = static_cast<std::size_t>(maxSeconds * static_cast<float>(r.rate));
  for (;;) {
    int channels = 0;
    float** data = nullptr;
    // Gives the samples per channel, 0 at the end; `data` belongs to the decoder.
    const int n = stb_vorbis_get_frame_float(v.get(), &channels, &data);
    if (n <= 0) break;
    // Checked before the frame is added, so `samples` never outgrows the limit: 10 s at 44100 Hz
    // allows exactly 441000.
    if (r.samples.size() + static_cast<std::size_t>(n) > limit)
      throw ContentError(file, "", "the recording is longer than " + std::to_string(static_cast<int>(maxSeconds)) + " s");
    for (int i = 0; i < n; ++i) {
      // The mean, not the sum, keeps the channels' range: 0.8 and 0.4 give 0.6.
      float sum = 0;
      for (int c = 0; c < channels; ++c) sum += data[c][i];
      r.samples.push_back(sum / static_cast<float>(channels));
    }
  }
  if (r.samples.empty()) throw ContentError(file, "", "the recording holds no sound");
  return r;
}

}  // namespace pradera
