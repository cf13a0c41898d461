// The mix of a headless run: assigned clips and one-shots add up at their volumes, stop, pause
// and resume as the sound card plays them, and the limiter holds only the moments the sum goes
// over the ceiling.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/mix_recorder.h"
#include "engine/core/sound_def.h"

namespace pradera::mix_recorder_test {
namespace {

constexpr int kRate = 8000;

// A clip of `seconds` at a constant level: a square wave of amplitude `level`.
ClipData Steady(float level, float seconds) {
  SoundVoice v;
  v.wave = Wave::Square;
  v.notes = {{200, seconds}};
  v.attack = v.release = 0;
  v.gain = level;
  ClipData c;
  c.definition = std::make_shared<SoundDef>(SoundDef{1, {v}});
  c.length = seconds;
  return c;
}

float PeakBetween(const MixRecorder& m, double from, double to) {
  float p = 0;
  for (auto i = static_cast<std::size_t>(from * kRate); i < static_cast<std::size_t>(to * kRate); ++i)
    p = std::max(p, std::fabs(m.samples()[i]));
  return p;
}

TEST(MixRecorder, AssignedClipsAndOneShotsPlayAsTheCardWould) {
  MixRecorder mix(kRate, 0.9f);
  const ObjectId emitter{1, 1};
  const ClipData music = Steady(0.2f, 0.25f), call = Steady(0.4f, 0.1f);
  mix.Play(emitter, music, /*loop=*/true, 0.5f);
  mix.Advance(0.5);  // the loop goes on past the clip's end
  mix.OneShot(emitter, call, 1);
  mix.Advance(0.2);
  mix.SetPaused(true);
  mix.Advance(0.2);
  mix.SetPaused(false);
  mix.Advance(0.2);
  mix.Stop(emitter);
  mix.Advance(0.2);
  ASSERT_EQ(mix.samples().size(), static_cast<std::size_t>(1.3 * kRate));
  EXPECT_NEAR(PeakBetween(mix, 0.05, 0.45), 0.1f, 0.02f) << "the music at half volume, looping";
  EXPECT_NEAR(PeakBetween(mix, 0.52, 0.58), 0.5f, 0.03f) << "the call over the music";
  EXPECT_NEAR(PeakBetween(mix, 0.62, 0.68), 0.1f, 0.02f) << "the call has ended";
  EXPECT_EQ(PeakBetween(mix, 0.72, 0.88), 0.0f) << "paused";
  EXPECT_NEAR(PeakBetween(mix, 0.92, 1.08), 0.1f, 0.02f) << "resumed";
  EXPECT_EQ(PeakBetween(mix, 1.12, 1.3), 0.0f) << "stopped";
  EXPECT_EQ(mix.limitedSeconds(), 0.0) << "nothing went over the ceiling";
}

TEST(MixRecorder, TheLimiterHoldsOnlyWhileTheSumIsOverTheCeiling) {
  MixRecorder mix(kRate, 0.5f);
  const ObjectId a{1, 1}, b{2, 1};
  const ClipData loud = Steady(0.4f, 0.3f);
  mix.OneShot(a, loud, 1);
  mix.OneShot(b, loud, 1);  // 0.8 together: over the ceiling for 0.3 s
  mix.Advance(2);
  EXPECT_LE(PeakBetween(mix, 0, 2), 0.5f + 1e-4f);
  EXPECT_GE(mix.longestLimitedSeconds(), 0.3);
  EXPECT_LT(mix.limitedSeconds(), 0.8) << "released soon after the overlap";
  mix.StopAll();
  mix.OneShot(a, loud, 1);
  mix.Advance(0.3);
  EXPECT_NEAR(PeakBetween(mix, 2.1, 2.3), 0.4f, 0.02f) << "a lone clip under the ceiling plays whole again";
}

}  // namespace
}  // namespace pradera::mix_recorder_test
