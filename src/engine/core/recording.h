#pragma once
// Recorded sounds: Ogg Vorbis files decoded in the engine itself, so every platform plays them
// the same way whatever its SDL2_mixer was built with.
#include <string>
#include <vector>

namespace pradera {

struct Recording {
  std::vector<float> samples;  // mono, -1..1
  int rate = 0;                // samples per second
};

// Decodes an Ogg Vorbis file held in `bytes`, mixing its channels down to mono. Throws
// ContentError naming `file` when the data is not Ogg Vorbis or lasts longer than `maxSeconds`.
Recording DecodeOggVorbis(const std::string& bytes, const std::string& file, float maxSeconds);

}  // namespace pradera
