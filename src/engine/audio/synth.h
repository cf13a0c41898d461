#pragma once
// Turns a parsed sound definition (its voices and its recording) into mono samples in -1..1.
#include <vector>

#include "engine/core/sound_def.h"

namespace pradera {

// Samples at `sampleRate`, exactly ceil(def.Length() * sampleRate) long.
std::vector<float> Synthesize(const SoundDef& def, int sampleRate);

// Gated loudness of a clip in dBFS: the mean power of its 20 ms windows, leaving out silence
// and windows 15 dB below the rest (tails, gaps between syllables), so a short bark and a
// long moo that sound equally loud measure alike. -120 for silence.
float ClipLoudness(const std::vector<float>& samples, int sampleRate);

}  // namespace pradera
