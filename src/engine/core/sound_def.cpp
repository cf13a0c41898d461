/*
 * Turns the JSON of a sound into a SoundDef, checking types and ranges on the way, and works out
 * how long a voice or a whole sound lasts. ParseSoundDef walks the top-level keys, hands each
 * entry of the voices array to ParseVoice, and reads and decodes a recording itself. Length limits
 * come last, because End needs a voice's start, notes and release together. The place string grows
 * on the way down, so an error can point at voices[1].formants[0][2].
 */
#include "engine/core/sound_def.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/core/assets_library.h"
#include "engine/core/content_error.h"
#include "engine/core/content_file.h"
#include "engine/core/content_limits.h"
#include "engine/core/recording.h"

namespace pradera {
namespace {

// %g drops trailing zeros: an error reads "2.5 s", not "2.500000 s".
std::string Seconds(float s) {
  char text[32];
  std::snprintf(text, sizeof text, "%g s", s);
  return text;
}

float Number(const nlohmann::json& v, const std::string& file, const std::string& place, float min, float max) {
  float f = ReadNumber(v, file, place);
  // Negated so that NaN, for which both comparisons are false, is refused as well; the bounds
  // themselves are allowed.
  if (!(f >= min && f <= max))
    throw ContentError(file, place, "must be between " + std::to_string(min) + " and " + std::to_string(max));
  return f;
}

// "C4", "F#4", "Bb3" to Hz; -1 when malformed.
float NoteFrequency(const std::string& n) {
  static const int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (n.size() < 2) return -1;
  char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(n[0])));
  if (letter < 'A' || letter > 'G') return -1;
  int semi = kSemis[letter - 'A'];
  std::size_t i = 1;
  // Only a small 'b' is a flat, while the letter before it may have either case: "bb3" is B flat
  // and "b3" is plain B.
  if (n[i] == '#') ++semi, ++i;
  else if (n[i] == 'b') --semi, ++i;
  if (i >= n.size()) return -1;
  int octave = 0;
  bool neg = false;
  if (n[i] == '-') neg = true, ++i;
  // Exactly one digit must close the name, so "C10" is malformed while "C-1" is accepted.
  if (i >= n.size() || !std::isdigit(static_cast<unsigned char>(n[i])) || i + 1 != n.size()) return -1;
  octave = (n[i] - '0') * (neg ? -1 : 1);
  // C4 gives (4 + 1) * 12 + 0 = 60 and A4 gives 69, which is 440 Hz; every 12 steps double the
  // frequency. An accidental may cross the octave: Cb4 gives 59, the same as B3.
  int midi = (octave + 1) * 12 + semi;
  return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f);
}

Wave ParseWave(const nlohmann::json& v, const std::string& file, const std::string& place) {
  if (!v.is_string()) throw ContentError(file, place, "expected a wave name");
  const auto s = v.get<std::string>();
  if (s == "sine") return Wave::Sine;
  if (s == "triangle") return Wave::Triangle;
  if (s == "square") return Wave::Square;
  if (s == "saw") return Wave::Saw;
  if (s == "noise") return Wave::Noise;
  throw ContentError(file, place, "unknown wave '" + s + "' (sine, triangle, square, saw, noise)");
}

SoundVoice ParseVoice(const nlohmann::json& j, const std::string& file, const std::string& place) {
  if (!j.is_object()) throw ContentError(file, place, "a voice must be an object");
  SoundVoice v;
  float tempo = 60;
  // freq, dur, notes and tempo only pass the unknown-key check in this loop. They are read after
  // it, because a note's length depends on the tempo, wherever that key stands in the object.
  for (auto& [key, val] : j.items()) {
    const std::string at = place + "." + key;
    if (key == "start") v.start = Number(val, file, at, 0, 600);
    else if (key == "wave") v.wave = ParseWave(val, file, at);
    else if (key == "freq" || key == "dur" || key == "notes" || key == "tempo") continue;
    else if (key == "to") v.sweepTo = Number(val, file, at, 1, 20000);
    else if (key == "attack") v.attack = Number(val, file, at, 0, 60);
    else if (key == "decay") v.decay = Number(val, file, at, 0, 60);
    else if (key == "sustain") v.sustain = Number(val, file, at, 0, 1);
    else if (key == "release") v.release = Number(val, file, at, 0, 60);
    else if (key == "gain") v.gain = Number(val, file, at, 0, 4);
    else if (key == "vibrato") {
      if (!val.is_array() || val.size() != 2) throw ContentError(file, at, "expected [rate_hz, depth_semitones]");
      v.vibratoRate = Number(val[0], file, at + "[0]", 0, 100);
      v.vibratoDepth = Number(val[1], file, at + "[1]", 0, 24);
    } else if (key == "formants") {
      if (!val.is_array() || val.size() > 6) throw ContentError(file, at, "expected up to 6 [freq_hz, bandwidth_hz, gain]");
      for (std::size_t i = 0; i < val.size(); ++i) {
        const std::string fa = at + "[" + std::to_string(i) + "]";
        if (!val[i].is_array() || val[i].size() != 3) throw ContentError(file, fa, "expected [freq_hz, bandwidth_hz, gain]");
        v.formants.push_back({Number(val[i][0], file, fa + "[0]", 20, 16000), Number(val[i][1], file, fa + "[1]", 10, 8000),
                              Number(val[i][2], file, fa + "[2]", 0, 8)});
      }
    } else {
      throw ContentError(file, at, "unknown key");
    }
  }
  // Without a tempo the default of 60 makes a beat last one second.
  if (j.contains("tempo")) tempo = Number(j["tempo"], file, place + ".tempo", 1, 1000);
  const bool hasNotes = j.contains("notes"), hasFreq = j.contains("freq");
  // Equal means both or neither, and both cases are errors.
  if (hasNotes == hasFreq) throw ContentError(file, place, "a voice needs either 'freq' and 'dur', or 'notes'");
  if (hasFreq) {
    if (!j.contains("dur")) throw ContentError(file, place, "a tone needs 'dur'");
    v.notes.push_back({Number(j["freq"], file, place + ".freq", 1, 20000), Number(j["dur"], file, place + ".dur", 0.001f, 600)});
  } else {
    if (!j["notes"].is_string()) throw ContentError(file, place + ".notes", "expected a string of NOTE:BEATS");
    std::istringstream in(j["notes"].get<std::string>());
    std::string tok;
    int index = 0;
    while (in >> tok) {
      const std::string at = place + ".notes[" + std::to_string(index++) + "] '" + tok + "'";
      auto colon = tok.find(':');
      if (colon == std::string::npos) throw ContentError(file, at, "expected NOTE:BEATS");
      std::string name = tok.substr(0, colon), beats = tok.substr(colon + 1);
      char* end = nullptr;
      float b = std::strtof(beats.c_str(), &end);
      // The negated test refuses NaN along with zero and negative lengths; *end catches trailing
      // text such as "2x".
      if (beats.empty() || *end != '\0' || !(b > 0) || b > 64) throw ContentError(file, at, "bad length in beats");
      // A rest is 0 and a malformed name is -1, so the test below lets rests through.
      float f = name == "-" ? 0 : NoteFrequency(name);
      if (f < 0) throw ContentError(file, at, "bad note name");
      // Tested before the push, so the list never grows past the limit however long the string is.
      if (v.notes.size() >= kMaxSoundNotes)
        throw ContentError(file, place + ".notes", "more than " + std::to_string(kMaxSoundNotes) + " notes");
      // Beats to seconds: 1.5 beats at tempo 90 last 1.5 * 60 / 90 = 1 s.
      v.notes.push_back({f, b * 60.0f / tempo});
    }
    // An empty or blank string yields no tokens and ends up here.
    if (v.notes.empty()) throw ContentError(file, place + ".notes", "no notes");
  }
  return v;
}

}  // namespace

// Notes play one after another, so their durations add up, and the release follows the last one.
// Start 0.5, notes of 1 and 2 s and a release of 0.05 end at 3.55. Attack and decay add nothing.
float SoundVoice::End() const {
  float d = 0;
  for (auto& n : notes) d += n.duration;
  return start + d + release;
}

float SoundDef::Length() const {
  // The test for empty also avoids dividing by recordingRate, which is 0 when there is no
  // recording.
  float l = recording.empty() ? 0 : static_cast<float>(recording.size()) / static_cast<float>(recordingRate);
  // Voices overlap each other and the recording, so the latest end counts, not the sum: a
  // recording of 2 s with a voice ending at 3.05 lasts 3.05 s.
  for (auto& v : voices) l = std::max(l, v.End());
  return l;
}

SoundDef ParseSoundDef(const nlohmann::json& j, const std::string& file) {
  if (!j.is_object()) throw ContentError(file, "", "a sound must be an object with 'voices'");
  SoundDef def;
  for (auto& [key, val] : j.items()) {
    // loudness also sets normalised, which records that a target was given; the default loudness
    // of 0 lies outside the accepted range.
    if (key == "gain") def.gain = Number(val, file, key, 0, 4);
    else if (key == "loudness") def.loudness = Number(val, file, key, -60, -3), def.normalised = true;
    else if (key == "voices") {
      if (!val.is_array() || val.empty()) throw ContentError(file, key, "expected a non-empty array of voices");
      if (val.size() > kMaxSoundVoices) throw ContentError(file, key, "more than " + std::to_string(kMaxSoundVoices) + " voices");
      for (std::size_t i = 0; i < val.size(); ++i) def.voices.push_back(ParseVoice(val[i], file, "voices[" + std::to_string(i) + "]"));
    } else if (key == "recording") {
      // An Ogg Vorbis file beside the definition.
      if (!val.is_string()) throw ContentError(file, key, "expected the name of an .ogg file in the same folder");
      const auto name = val.get<std::string>();
      // Only a bare file name is accepted, so the path joined below names an entry in the
      // definition's own folder.
      if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "." || name == "..")
        throw ContentError(file, key, "expected the name of an .ogg file in the same folder");
      const auto slash = file.find_last_of('/');
      // "sounds/bark.json" with "bark.ogg" gives "sounds/bark.ogg"; a definition path without a
      // slash leaves the name alone.
      const std::string path = (slash == std::string::npos ? std::string() : file.substr(0, slash + 1)) + name;
      Recording r = DecodeOggVorbis(ReadContentText(path, file + ": " + key), path, kMaxSoundSeconds);
      def.recording = std::move(r.samples);
      def.recordingRate = r.rate;
    } else if (key == "comment") {
      continue;
    } else {
      throw ContentError(file, key, "unknown key");
    }
  }
  // A recording that decoded to no samples counts as missing here.
  if (def.voices.empty() && def.recording.empty()) throw ContentError(file, "", "a sound needs 'voices' or a 'recording'");
  // Synthesis time and memory follow the length of every voice.
  float voiceSeconds = 0;
  for (std::size_t i = 0; i < def.voices.size(); ++i) {
    // The end includes the start delay, so a short voice that starts too late is refused too.
    const float end = def.voices[i].End();
    if (end > kMaxSoundSeconds)
      throw ContentError(file, "voices[" + std::to_string(i) + "]", "the voice lasts " + Seconds(end) + ", longer than " + Seconds(kMaxSoundSeconds));
    // The delay is taken off again because only the sounding part counts towards the total: two
    // voices from 10 to 12 s add 4 s, not 24.
    voiceSeconds += end - def.voices[i].start;
  }
  if (voiceSeconds > kMaxSoundVoiceSeconds)
    throw ContentError(file, "voices", "the voices last " + Seconds(voiceSeconds) + " together, more than " + Seconds(kMaxSoundVoiceSeconds));
  return def;
}

}  // namespace pradera
