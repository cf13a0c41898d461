#pragma once
// Writing sound to a WAV file: 16-bit mono PCM, for listening to and measuring clips and mixes.
#include <string>
#include <vector>

namespace pradera {

// False (and `error` says why) when the file cannot be written.
bool WriteWav(const std::string& path, const std::vector<float>& mono, int sampleRate, std::string& error);

}  // namespace pradera
