#pragma once
// A parsed sound definition: what the synthesiser plays and how long it lasts.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace pradera {

enum class Wave { Sine, Triangle, Square, Saw, Noise };

struct SoundNote {
  float freq = 0;  // Hz; 0 is a rest
  float duration = 0;  // seconds
};

struct SoundVoice {
  float start = 0;
  Wave wave = Wave::Sine;
  std::vector<SoundNote> notes;  // a tone is one note
  float sweepTo = 0;             // tones only: end frequency, 0 for none
  float attack = 0.01f, decay = 0, sustain = 1, release = 0.05f;
  float gain = 1;
  float vibratoRate = 0, vibratoDepth = 0;  // Hz, semitones
  // Band-pass resonances the wave is heard through (a vowel, the body of a bark); none: the bare wave.
  struct Formant {
    float freq = 0, bandwidth = 100, gain = 1;  // Hz, Hz, linear
  };
  std::vector<Formant> formants;
  float End() const;
};

struct SoundDef {
  float gain = 1;
  std::vector<SoundVoice> voices;
  // A recorded sound, mono at its own rate, heard from the start under the voices; empty for none.
  std::vector<float> recording = {};
  int recordingRate = 0;
  // When set, the whole clip is scaled to this gated loudness (dBFS, see ClipLoudness), so calls
  // of different make sound equally loud; `gain` is then ignored.
  float loudness = 0;
  bool normalised = false;
  float Length() const;
};

// Throws ContentError naming `file` and the place of a bad value.
SoundDef ParseSoundDef(const nlohmann::json& j, const std::string& file);

}  // namespace pradera
