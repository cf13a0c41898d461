// The shipped sounds as a listener hears them: every clip at the loudness of its kind (calls
// loudest, taps and pickups close to them, jingles and music under them), the animal calls
// equally loud (within 2 dB of each other by the gated loudness the synthesiser normalises to),
// each under the master ceiling so the limiter never has to squash one; and the parts that shape
// them (formants, normalising).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/audio/mix_recorder.h"
#include "engine/audio/mixer_device.h"
#include "engine/audio/synth.h"
#include "engine/core/script.h"
#include "engine/physics/bullet_physics.h"
#include "support/test_engine.h"

namespace pradera::loudness_test {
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
    EXPECT_LE(20 * std::log10(Peak(samples)), 20 * std::log10(MixerAudioDevice::kCeiling) + 1e-3) << "peak over the ceiling";
  }
  EXPECT_LE(loudest - quietest, 2.0f) << "loudest " << loudest << " dBFS, quietest " << quietest << " dBFS";
}

// Gated loudness in dBFS of each kind of clip, and the clips of each kind. A new clip must be
// given a kind here.
struct Kind {
  const char* name;
  float loudness;
  std::vector<std::string> clips;
};
const Kind kKinds[] = {
    {"animal call or big event", -14,
     {"animales/pio", "animales/cloc", "animales/kikiriki", "animales/glugluglu", "animales/currucu", "animales/miau",
      "animales/guau", "animales/mee", "animales/bee", "animales/muu", "animales/muu_toro", "ruge", "pollito", "demolicion"}},
    {"tap or pickup", -13, {"pop", "click", "flor", "auch", "golpe", "futbol/golpe"}},
    {"jingle", -17,
     {"animales/nuevo", "animales/bienvenida", "animales/salida", "animales/navidad", "completo", "gol", "comenzar", "premio",
      "alarma_fuel", "chek", "futbol/gool", "futbol/fuera", "futbol/silbato", "futbol/termina"}},
    {"music", -20, {"animales/granja", "animales/cascabeles", "musica_campo", "futbol/musica", "nana"}},
    {"engine", -17,
     {"animales/motor", "motor_auto", "motor_auto_rapido", "motor_jeep", "motor_jeep_rapido", "motor_tractor", "motor_tractor_rapido"}},
    {"ambience", -35, {"animales/ambiente_granja", "animales/ambiente_navidad"}},
};

TEST(Loudness, EveryShippedClipIsAtTheLoudnessOfItsKind) {
  std::map<std::string, const Kind*> kindOf;
  for (const Kind& k : kKinds)
    for (const std::string& c : k.clips) kindOf[c] = &k;
  const std::filesystem::path root = std::string(PRADERA_SOURCE_CONTENT) + "/sounds";
  int checked = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".json") continue;
    const std::string name = std::filesystem::relative(entry.path(), root).replace_extension().generic_string();
    SCOPED_TRACE(name);
    auto kind = kindOf.find(name);
    if (kind == kindOf.end()) {
      ADD_FAILURE() << "a clip of no kind: add it to kKinds";
      continue;
    }
    auto samples = Synthesize(Shipped(name), kRate);
    EXPECT_NEAR(ClipLoudness(samples, kRate), kind->second->loudness, 1.5f) << kind->second->name;
    EXPECT_LE(20 * std::log10(Peak(samples)), 20 * std::log10(MixerAudioDevice::kCeiling) + 1e-3) << "peak over the ceiling";
    ++checked;
  }
  EXPECT_EQ(checked, static_cast<int>(kindOf.size())) << "a clip in kKinds is not shipped";
}

TEST(Loudness, TappingFastThroughTheParadeHoldsTheLimiterOnlyOnPeaks) {
  // A child tapping four times a second: every tap a call, a jingle or the music, over the
  // ambience and the taps' pops.
  std::string text = "at 0.5 tap Animar\n";
  for (int i = 0; i < 46; ++i) text += "at " + std::to_string(1.7 + 0.25 * i) + " tap Animar\n";
  Script script = Script::Parse(text, "fast.script");
  testing::TestEngine t(testing::ShippedContent());
  BulletPhysics physics;
  MixRecorder mix(kRate, MixerAudioDevice::kCeiling);
  t->SetDevices({.audio = &mix, .physics = &physics});
  t->Boot("animals");
  const float dt = 1.0f / 60;
  for (int f = 0; f < 16 * 60; ++f) {
    script.Apply(f * dt, t->input());
    t->Tick(dt);
    mix.Advance(dt);
  }
  EXPECT_LT(mix.longestLimitedSeconds(), 0.1) << "held down, not just a peak";
  EXPECT_LT(mix.limitedSeconds(), 1.6) << "down a tenth of the time or more";
  EXPECT_GT(ClipLoudness(mix.samples(), kRate), -16) << "the parade plays out loud";
  t->SetDevices({});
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
}  // namespace pradera::loudness_test
