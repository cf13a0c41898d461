#pragma once
// Turns a parsed sound definition into mono samples in -1..1.
#include <vector>

#include "engine/core/sound_def.h"

namespace pradera {

// Samples at `sampleRate`, exactly ceil(def.Length() * sampleRate) long.
std::vector<float> Synthesize(const SoundDef& def, int sampleRate);

}  // namespace pradera
