// Recorded sounds: a definition naming an Ogg Vorbis file beside it plays that file, at any
// output rate and at its definition's loudness; a bad name or a file that is not Ogg Vorbis is a
// content error naming the file.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

#include "engine/audio/synth.h"
#include "engine/core/content_file.h"
#include "engine/core/sound_def.h"
#include "support/test_engine.h"

namespace pradera::recording_test {
namespace {

std::string ShippedCall() {
  std::ifstream in(std::string(PRADERA_SOURCE_CONTENT) + "/sounds/animales/guau.ogg", std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

SoundDef Parse(const testing::TempContent& dir, const std::string& json) {
  const std::string file = dir.dir() + "/sounds/call.json";
  return ParseSoundDef(ParseContentJson(json, file), file);
}

TEST(Recording, PlaysAtAnyRateForItsOwnLength) {
  testing::TempContent dir{{{"sounds/bark.ogg", ShippedCall()}}};
  const SoundDef def = Parse(dir, R"({"recording": "bark.ogg", "loudness": -20})");
  ASSERT_EQ(def.recordingRate, 22050);
  const float seconds = static_cast<float>(def.recording.size()) / 22050.0f;
  EXPECT_NEAR(def.Length(), seconds, 1e-4f);
  EXPECT_GT(seconds, 0.5f) << "two barks";
  for (int rate : {22050, 44100, 48000}) {
    SCOPED_TRACE(rate);
    const auto samples = Synthesize(def, rate);
    EXPECT_NEAR(static_cast<float>(samples.size()) / static_cast<float>(rate), seconds, 1e-3f);
    EXPECT_NEAR(ClipLoudness(samples, rate), -20, 0.3f);
  }
  // Voices play over the recording, and may outlast it.
  const SoundDef both = Parse(dir, R"({"recording": "bark.ogg", "voices": [{"start": 1, "freq": 440, "dur": 0.5}]})");
  EXPECT_NEAR(both.Length(), 1.55f, 1e-4f);
}

TEST(Recording, ItsEndsAreFadedSoTheyNeverClick) {
  SoundDef def;
  def.recording.assign(8000, 0.5f);  // a lossy file cut off mid-wave
  def.recordingRate = 8000;
  for (int rate : {8000, 44100}) {
    SCOPED_TRACE(rate);
    const auto s = Synthesize(def, rate);
    ASSERT_EQ(s.size(), static_cast<std::size_t>(rate));
    EXPECT_EQ(s.front(), 0.0f);
    EXPECT_NEAR(s.back(), 0.0f, 1e-6f);
    EXPECT_NEAR(s[s.size() / 2], 0.5f, 1e-6f);
    EXPECT_NEAR(s[static_cast<std::size_t>(0.01 * rate)], 0.5f, 1e-6f) << "faded over a few milliseconds only";
  }
}

// The level of one frequency in `s`, as the amplitude of a sine (the Goertzel filter).
double ToneLevel(const std::vector<float>& s, double freq, int rate) {
  const double w = 2 * std::numbers::pi * freq / rate;
  double s1 = 0, s2 = 0;
  for (float x : s) {
    const double s0 = x + 2 * std::cos(w) * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  return 2 * std::sqrt(s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2) / static_cast<double>(s.size());
}

TEST(Recording, ALowerRateRecordingPlaysWithoutMirrorImages) {
  // A 5 kHz whistle recorded at 22.05 kHz, played at 48 kHz: nothing may come back mirrored
  // about the recording's top frequency, at 22.05 - 5 kHz.
  SoundDef def;
  def.recordingRate = 22050;
  for (int i = 0; i < 22050; ++i) def.recording.push_back(0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 5000 * i / 22050.0)));
  const int rate = 48000;
  const auto s = Synthesize(def, rate);
  const std::vector<float> middle(s.begin() + rate / 4, s.end() - rate / 4);
  EXPECT_NEAR(ToneLevel(middle, 5000, rate), 0.5, 0.02);
  EXPECT_LT(20 * std::log10(ToneLevel(middle, 22050 - 5000, rate) / 0.5), -35) << "the mirror image, in dB (a straight line between samples: -23)";
}

TEST(Recording, BadRecordingsNameTheFile) {
  testing::TempContent dir{{{"sounds/text.ogg", "not a sound"}, {"other/bark.ogg", ShippedCall()}}};
  struct Case {
    const char* json;
    std::string expect;
  } cases[] = {
      {R"({"recording": 3})", "call.json: recording: expected the name of an .ogg file in the same folder"},
      {R"({"recording": "../other/bark.ogg"})", "call.json: recording: expected the name of an .ogg file in the same folder"},
      {R"({"recording": "none.ogg"})", "sounds/none.ogg' does not exist"},
      {R"({"recording": "text.ogg"})", "sounds/text.ogg: not an Ogg Vorbis file"},
      {R"({"gain": 1})", "call.json: a sound needs 'voices' or a 'recording'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      Parse(dir, c.json);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace pradera::recording_test
