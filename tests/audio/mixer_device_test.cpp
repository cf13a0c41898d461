/*
 * Plays short synthesized clips through a real MixerAudioDevice on SDL's dummy driver and checks
 * which sounds it still counts as playing. An object has at most one assigned clip, started by
 * Play and asked about with IsPlaying, while one-shots are tallied across the whole device. The
 * fixture opens a new device for each of its tests, and tests that wait for a sound to end do so
 * in real time.
 */
#include "engine/audio/mixer_device.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/sound_def.h"

namespace pradera::mixer_device_test {
namespace {

// With one note and no release, the length is exactly `seconds`, so the tests can reason about
// when a clip ends.
ClipData Clip(const char* name, float seconds) {
  auto def = std::make_shared<SoundDef>();
  SoundVoice v;
  v.notes = {{440, seconds}};
  v.release = 0;
  def->voices.push_back(v);
  ClipData c;
  c.name = name;
  c.length = def->Length();
  c.definition = def;
  return c;
}

// Waits, in real time as the mixer plays, until `done` holds or five seconds pass.
template <class F>
bool Eventually(F done) {
  for (int i = 0; i < 500; ++i) {
    if (done()) return true;
    SDL_Delay(10);
  }
  return done();
}

class MixerDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL reads this variable when audio is initialised, so it must be set before the device is
    // built.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    device_ = std::make_unique<MixerAudioDevice>(AudioSettings{});
    ASSERT_TRUE(device_->opened());
  }
  std::unique_ptr<MixerAudioDevice> device_;
  const ObjectId a{1, 1}, b{2, 1};
  const ClipData engine_ = Clip("engine", 1.0f), click_ = Clip("click", 0.02f), moo_ = Clip("moo", 0.8f);
};

TEST_F(MixerDevice, OneShotsOverlapTheAssignedClipAndEachOther) {
  device_->Play(a, engine_, true, 1);
  for (int i = 0; i < 20; ++i) device_->OneShot(a, moo_, 1);
  EXPECT_TRUE(device_->IsPlaying(a));
  EXPECT_EQ(device_->OneShotsPlaying(), 20);
}

TEST_F(MixerDevice, StopEndsOnlyTheAssignedClipAndPlayReplacesIt) {
  device_->Play(a, engine_, true, 1);
  device_->Play(b, engine_, true, 1);
  device_->OneShot(a, moo_, 1);
  device_->Stop(a);
  EXPECT_FALSE(device_->IsPlaying(a));
  EXPECT_TRUE(device_->IsPlaying(b));
  EXPECT_EQ(device_->OneShotsPlaying(), 1);

  device_->Play(b, moo_, false, 1);  // replaces, does not stack
  EXPECT_TRUE(device_->IsPlaying(b));
  EXPECT_EQ(device_->OneShotsPlaying(), 1);

  device_->StopAll();
  EXPECT_FALSE(device_->IsPlaying(b));
  EXPECT_EQ(device_->OneShotsPlaying(), 0);
}

TEST_F(MixerDevice, ShortClipEndsUnlessLooping) {
  device_->Play(a, click_, false, 1);
  device_->Play(b, click_, true, 1);
  EXPECT_TRUE(Eventually([&] { return !device_->IsPlaying(a); }));
  EXPECT_TRUE(device_->IsPlaying(b));
}

TEST_F(MixerDevice, PauseHoldsEverySoundIncludingThoseStartedDuringIt) {
  // Shorter than the 500 ms wait below, so either sound would have ended if the pause let it
  // advance.
  const ClipData moo = Clip("moo", 0.3f);
  device_->Play(a, moo, false, 1);
  device_->SetPaused(true);
  device_->OneShot(b, moo, 1);
  SDL_Delay(500);
  EXPECT_TRUE(device_->IsPlaying(a));
  EXPECT_EQ(device_->OneShotsPlaying(), 1);
  device_->SetPaused(false);
  EXPECT_TRUE(Eventually([&] { return !device_->IsPlaying(a) && device_->OneShotsPlaying() == 0; }));
}

TEST_F(MixerDevice, ClipWithoutDefinitionAndMutedOutputAreHarmless) {
  ClipData empty;
  device_->Play(a, empty, true, 1);
  device_->OneShot(a, empty, 1);
  EXPECT_FALSE(device_->IsPlaying(a));
  // Destroys the old device first; assignment alone would build the second while the first was
  // still open.
  device_.reset();
  device_ = std::make_unique<MixerAudioDevice>(AudioSettings{true, 0});
  device_->Play(a, engine_, true, 1);
  EXPECT_TRUE(device_->IsPlaying(a));
}

TEST(MixerDeviceOpen, FallsBackToTheDummyDriverWhenTheCardIsMissing) {
  setenv("SDL_AUDIODRIVER", "no-such-card", 1);
  MixerAudioDevice device(AudioSettings{});
  EXPECT_TRUE(device.opened());
  // The variable belongs to the whole process, so later tests must not inherit the bogus name.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
}  // namespace pradera::mixer_device_test
