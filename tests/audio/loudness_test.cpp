// The shipped animal calls as a listener hears them: equally loud (within 2 dB of each other by
// the gated loudness the synthesiser normalises to), each under the master ceiling of -6 dBFS so
// the limiter never has to squash one; and the parts that shape them (formants, normalising).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/audio/mixer_device.h"
#include "engine/audio/synth.h"

namespace pradera {
namespace {

constexpr int kRate = 44100;

SoundDef Shipped(const std::string& name) {
  const std::string file = std::string(PRADERA_SOURCE_CONTENT) + "/sounds/" + name + ".json";
  std::ifstream in(file);
  return ParseSoundDef(nlohmann::json::parse(in), file);
}

float Peak(const std::vector<float>& s) {
  float p = 0;
  for (float x : s) p = std::max(p, std::fabs(x));
  return p;
}

TEST(Loudness, EveryAnimalCallIsEquallyLoudAndUnderTheCeiling) {
  const char* calls[] = {"pio", "cloc", "kikiriki", "glugluglu", "currucu", "miau", "guau", "mee", "bee", "muu", "muu_toro"};
  float quietest = 0, loudest = -120;
  for (const char* call : calls) {
    SCOPED_TRACE(call);
    auto samples = Synthesize(Shipped(std::string("animales/") + call), kRate);
    const float loudness = ClipLoudness(samples, kRate);
    quietest = std::min(quietest, loudness);
    loudest = std::max(loudness, loudest);
    EXPECT_LE(20 * std::log10(Peak(samples)), 20 * std::log10(MixerAudioDevice::kCeiling) + 1e-3) << "peak over -6 dBFS";
  }
  EXPECT_LE(loudest - quietest, 2.0f) << "loudest " << loudest << " dBFS, quietest " << quietest << " dBFS";
}

TEST(Loudness, NormalisedClipsMeetTheirTargetWhateverTheirGain) {
  SoundVoice v;
  v.wave = Wave::Saw;
  v.notes = {{220, 0.5f}};
  for (float gain : {0.05f, 0.5f, 2.0f}) {
    v.gain = gain;
    SoundDef def{1, {v}};
    def.loudness = -20, def.normalised = true;
    EXPECT_NEAR(ClipLoudness(Synthesize(def, kRate), kRate), -20, 0.1f) << "voice gain " << gain;
  }
  EXPECT_EQ(ClipLoudness(std::vector<float>(kRate, 0.0f), kRate), -120);
  // A gap between two syllables does not make a call measure quieter.
  std::vector<float> tone(kRate / 2), gapped(kRate * 2, 0.0f);
  for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = gapped[i] = gapped[i + kRate] = 0.3f * std::sin(0.05f * i);
  EXPECT_NEAR(ClipLoudness(gapped, kRate), ClipLoudness(tone, kRate), 0.2f);
}

TEST(Loudness, AFormantPassesItsBandAndDampsTheRest) {
  auto level = [](float freq) {
    SoundVoice v;
    v.notes = {{freq, 0.5f}};
    v.formants = {{1000, 100, 1}};
    return ClipLoudness(Synthesize(SoundDef{1, {v}}, kRate), kRate);
  };
  EXPECT_NEAR(level(1000), 20 * std::log10(1 / std::sqrt(2.0f)), 1.0f) << "a sine at the centre passes whole";
  EXPECT_LT(level(3000), level(1000) - 20) << "two octaves off is damped";
}

}  // namespace
}  // namespace pradera
