// Sound emitters of a real scene through the SDL2_mixer device (dummy driver): the emitter's
// clip and its one-shots, the global pause, and the end of the scene.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/mixer_device.h"
#include "platform/audio.h"
#include "support/test_engine.h"

namespace pradera::audio_engine_test {
namespace {

class EmitterSound : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the device is built, because SDL reads the driver name when audio is opened; the
    // dummy driver needs no sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    device_ = std::make_unique<MixerAudioDevice>(AudioSettings{});
    ASSERT_TRUE(device_->opened());
    // The device goes in before the boot, so that the Tractor's playOnAwake clip reaches it.
    t_->SetDevices({.audio = device_.get()});
    t_->Boot(0);
    t_.Frames(1);
  }
  // device_ is declared last and so destroyed first; detaching it here keeps the engine from
  // holding a dangling pointer while it is torn down.
  void TearDown() override { t_->SetDevices({}); }
  // Declared ahead of t_, whose constructor takes this folder's path.
  testing::TempContent content_{{
      {"build.json", R"({"scenes": ["s", "other"]})"},
      {"sounds/motor.json", R"({"voices": [{"wave": "noise", "freq": 300, "dur": 1}]})"},
      {"sounds/pio.json", R"({"voices": [{"freq": 1200, "to": 1600, "dur": 0.3}]})"},
      {"scenes/s.json", R"({"objects": [{"name": "Tractor", "components": [
        {"type": "AudioSource", "clip": "motor", "loop": true, "playOnAwake": true}]}]})"},
      {"scenes/other.json", R"({"objects": []})"}}};
  testing::TestEngine t_{content_.dir()};
  std::unique_ptr<MixerAudioDevice> device_;
};

TEST_F(EmitterSound, OneShotOverTheLoopThenStopPauseAndSceneEnd) {
  GameObject tractor = t_.Object("Tractor");
  AudioSource& source = tractor.Get<AudioSource>();
  EXPECT_TRUE(device_->IsPlaying(tractor.id())) << "the looping engine sound started on awake";
  source.PlayOneShot(t_->assets().Clip("pio", "test"));
  EXPECT_TRUE(device_->IsPlaying(tractor.id()));
  EXPECT_EQ(device_->OneShotsPlaying(), 1);
  EXPECT_EQ(source.playingClip(), "motor") << "the one-shot did not replace the clip";

  t_->SetAudioPaused(true);
  EXPECT_TRUE(device_->paused());
  t_->SetAudioPaused(false);
  source.Stop();
  EXPECT_FALSE(device_->IsPlaying(tractor.id()));

  // The loop is started again so that the scene change has a playing sound to end; after Stop the
  // check below would pass by itself.
  source.Play();
  t_->LoadScene("other");
  t_.Frames(1);
  EXPECT_FALSE(device_->IsPlaying(tractor.id()));
  EXPECT_EQ(device_->OneShotsPlaying(), 0) << "the scene's sounds end with it";
}

TEST_F(EmitterSound, LoopingSoundStopsWhenItsObjectIsHiddenOrRemoved) {
  GameObject tractor = t_.Object("Tractor");
  // The id is copied because the device is still asked about it after the object has been removed.
  const ObjectId id = tractor.id();
  ASSERT_TRUE(device_->IsPlaying(id));
  tractor.SetActive(false);
  EXPECT_FALSE(device_->IsPlaying(id)) << "hidden";
  EXPECT_FALSE(tractor.Get<AudioSource>().isPlaying());
  tractor.SetActive(true);
  t_.Frames(1);
  EXPECT_FALSE(device_->IsPlaying(id)) << "shown again, nothing resumes it";
  // Hiding left the source stopped, so it is played again to give Remove something to silence.
  tractor.Get<AudioSource>().Play();
  ASSERT_TRUE(device_->IsPlaying(id));
  t_->Remove(tractor);
  // Checked before another frame runs: removal must silence the sound at once, and the frame after
  // it must not bring it back.
  EXPECT_FALSE(device_->IsPlaying(id)) << "removed";
  t_.Frames(1);
  EXPECT_FALSE(device_->IsPlaying(id));
  EXPECT_EQ(t_.Events("sound").back()["how"], "silenced");
}

}  // namespace
}  // namespace pradera::audio_engine_test
