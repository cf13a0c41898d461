/*
 * Feeds the limiter synthetic stereo buffers, in float and in 16-bit samples, and checks both
 * sides of its work. Piled-up sines and a square wave at the integer limits must stay under the
 * ceiling, while quiet sound must come out unchanged. One limiter is reused across buffers where
 * recovery is tested, since its gain carries over.
 */
#include "engine/audio/limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace pradera::limiter_test {
namespace {

constexpr int kRate = 8000;

// Stereo frames of `voices` full-scale sines of different pitches added up, as a pile of
// overlapping one-shots would reach the master output.
std::vector<float> Pile(int voices, int frames, float amplitude = 1.0f) {
  std::vector<float> out(static_cast<std::size_t>(frames) * 2);
  for (int f = 0; f < frames; ++f) {
    float sum = 0;
    for (int v = 0; v < voices; ++v) sum += amplitude * std::sin(6.2831853f * (220.0f + 55.0f * v) * f / kRate);
    out[2 * f] = out[2 * f + 1] = sum;
  }
  return out;
}

float Peak(const float* x, std::size_t n) {
  float p = 0;
  for (std::size_t i = 0; i < n; ++i) p = std::max(p, std::fabs(x[i]));
  return p;
}

TEST(Limiter, OutputNeverPassesTheCeilingHoweverManyVoicesOverlap) {
  for (int voices : {1, 4, 16, 64}) {
    Limiter lim(0.5f, kRate);
    auto pile = Pile(voices, kRate);
    lim.Process(pile.data(), kRate, 2);
    EXPECT_LE(Peak(pile.data(), pile.size()), 0.5f) << voices << " voices";
  }
  Limiter lim(0.5f, kRate);
  std::vector<std::int16_t> clipped(2000);
  for (std::size_t i = 0; i < clipped.size(); ++i) clipped[i] = (i / 7) % 2 ? 32767 : -32768;
  lim.Process(clipped.data(), 1000, 2);
  // The ceiling of 0.5 on the 16-bit scale is 0.5 * 32768 = 16384.
  for (auto s : clipped) EXPECT_LE(std::abs(static_cast<int>(s)), 16384);
}

TEST(Limiter, QuietSoundPassesUntouchedAndGainRecoversAfterAPeak) {
  Limiter lim(0.5f, kRate, 0.1f);
  auto quiet = Pile(1, kRate / 4, 0.3f);
  auto copy = quiet;
  lim.Process(quiet.data(), kRate / 4, 2);
  EXPECT_EQ(quiet, copy);

  auto loud = Pile(8, kRate / 4);
  lim.Process(loud.data(), kRate / 4, 2);
  // Eight voices can add up to 8, which would need a gain of 0.5 / 8 = 0.0625.
  EXPECT_LT(lim.gain(), 0.2f);
  auto after = Pile(1, kRate, 0.3f);
  lim.Process(after.data(), kRate, 2);
  EXPECT_GT(lim.gain(), 0.99f);
  // Only the second half is measured, as the gain is still climbing back at the start.
  EXPECT_GT(Peak(after.data() + after.size() / 2, after.size() / 2), 0.29f);
}

}  // namespace
}  // namespace pradera::limiter_test
