/*
 * Renders small sound definitions to sample vectors at 8 kHz and checks their length, level and
 * pitch. Tone builds a one-note voice that tests then adjust, Synthesize turns the definition into
 * samples, and Peak or ZeroCrossings measures a window given in seconds. The windows keep clear of
 * attacks, releases and note edges unless those are what is tested.
 */
#include "engine/audio/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace pradera::synth_test {
namespace {

constexpr int kRate = 8000;

SoundVoice Tone(float freq, float dur, Wave wave = Wave::Sine) {
  SoundVoice v;
  v.wave = wave;
  v.notes = {{freq, dur}};
  return v;
}

// A window running past the end is cut to the clip, and one wholly past it gives 0.
float Peak(const std::vector<float>& s, float from, float to) {
  float peak = 0;
  for (auto i = static_cast<std::size_t>(from * kRate); i < std::min(s.size(), static_cast<std::size_t>(to * kRate)); ++i)
    peak = std::max(peak, std::fabs(s[i]));
  return peak;
}

// Unlike Peak, this does not cut the window, so `to` must lie within the clip.
int ZeroCrossings(const std::vector<float>& s, float from, float to) {
  int n = 0;
  for (auto i = static_cast<std::size_t>(from * kRate) + 1; i < static_cast<std::size_t>(to * kRate); ++i)
    if ((s[i - 1] < 0) != (s[i] < 0)) ++n;
  return n;
}

struct LengthCase {
  const char* name;
  SoundDef def;
  float seconds;
};

TEST(Synth, LengthIsTheEndOfTheLastVoice) {
  SoundVoice late = Tone(440, 0.2f);
  late.start = 0.5f;
  late.release = 0.1f;
  SoundVoice tune;
  tune.notes = {{523, 0.25f}, {0, 0.25f}, {659, 0.5f}};
  tune.release = 0;
  // Tone's default release adds 0.05 s, giving 0.35; the late voice ends at 0.5 + 0.2 + 0.1 = 0.8
  // s.
  const LengthCase cases[] = {
      {"tone with release", {1, {Tone(440, 0.3f)}}, 0.35f},
      {"late voice wins", {1, {Tone(440, 0.3f), late}}, 0.8f},
      {"tune with a rest", {1, {tune}}, 1.0f},
      {"empty", {1, {}}, 0.0f},
  };
  for (const auto& c : cases) {
    auto s = Synthesize(c.def, kRate);
    EXPECT_EQ(s.size(), static_cast<std::size_t>(std::ceil(c.def.Length() * kRate))) << c.name;
    EXPECT_NEAR(static_cast<float>(s.size()) / kRate, c.seconds, 1.5f / kRate) << c.name;
  }
}

TEST(Synth, RestsAreSilentOnceTheReleaseHasFaded) {
  SoundVoice v;
  v.release = 0.05f;
  v.notes = {{440, 0.2f}, {0, 0.5f}, {440, 0.2f}};
  auto s = Synthesize({1, {v}}, kRate);
  EXPECT_GT(Peak(s, 0.05f, 0.2f), 0.5f);
  // The release ends at 0.2 + 0.05 = 0.25 s and the next note starts at 0.7 s.
  EXPECT_EQ(Peak(s, 0.26f, 0.7f), 0.0f);
  EXPECT_GT(Peak(s, 0.75f, 0.9f), 0.5f);
}

TEST(Synth, EveryWaveSoundsAndStaysInRange) {
  for (Wave w : {Wave::Sine, Wave::Triangle, Wave::Square, Wave::Saw, Wave::Noise}) {
    SoundVoice v = Tone(w == Wave::Noise ? 0 : 330, 0.3f, w);
    v.gain = 4;  // louder than full scale: the clip must still clamp
    auto s = Synthesize({1, {v}}, kRate);
    EXPECT_GT(Peak(s, 0.05f, 0.3f), 0.3f) << static_cast<int>(w);
    EXPECT_LE(Peak(s, 0, 1), 1.0f) << static_cast<int>(w);
  }
}

TEST(Synth, EnvelopeShapesTheLevel) {
  SoundVoice v = Tone(200, 1.0f);
  v.attack = 0.2f;
  v.decay = 0.2f;
  v.sustain = 0.25f;
  v.release = 0.2f;
  auto s = Synthesize({1, {v}}, kRate);
  EXPECT_LT(Peak(s, 0, 0.05f), 0.3f);          // still rising
  EXPECT_GT(Peak(s, 0.18f, 0.22f), 0.9f);      // top of the attack
  // The decay is over at 0.2 + 0.2 = 0.4 s, so this window is flat.
  EXPECT_NEAR(Peak(s, 0.5f, 1.0f), 0.25f, 0.02f);  // sustain level
  EXPECT_LT(Peak(s, 1.15f, 1.2f), 0.1f);       // fading out
}

TEST(Synth, SweepAndGainFollowTheDefinition) {
  SoundVoice up = Tone(200, 1.0f);
  up.sweepTo = 800;
  auto s = Synthesize({1, {up}}, kRate);
  int low = ZeroCrossings(s, 0.05f, 0.25f), high = ZeroCrossings(s, 0.75f, 0.95f);
  // A cycle crosses zero twice, so 0.2 s gives about 100 crossings at 250 Hz and 260 at 650 Hz.
  EXPECT_GT(high, 2 * low);  // about 250 Hz rising to about 650 Hz

  auto quiet = Synthesize({0.25f, {Tone(440, 0.5f)}}, kRate);
  EXPECT_NEAR(Peak(quiet, 0.1f, 0.4f), 0.25f, 0.01f);
}

}  // namespace
}  // namespace pradera::synth_test
