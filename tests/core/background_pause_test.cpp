// The app in the background: time stands still and the sound is paused; back in the foreground
// both are as they were, the game's own pause included.
#include "background_pause.h"

#include <gtest/gtest.h>

#include "support/test_engine.h"

namespace pradera::background_pause_test {
namespace {

TEST(BackgroundPause, StopsTimeAndSoundAndGivesBackWhatWasThere) {
  struct Case {
    float timeScale;
    bool audioPaused;  // the game's own pause panel: time 0 and sound paused
  };
  for (Case c : {Case{1, false}, Case{0, true}}) {
    testing::TestEngine t(testing::ShippedContent());
    t->Boot(std::string("menu"));
    t->SetTimeScale(c.timeScale);
    t->SetAudioPaused(c.audioPaused);
    BackgroundPause pause;
    pause.Follow(t.engine(), false);
    EXPECT_EQ(t->timeScale(), c.timeScale);
    for (int i = 0; i < 2; ++i) {  // told every frame: the second time changes nothing
      pause.Follow(t.engine(), true);
      EXPECT_EQ(t->timeScale(), 0);
      EXPECT_TRUE(t->audioPaused());
    }
    pause.Follow(t.engine(), false);
    EXPECT_EQ(t->timeScale(), c.timeScale);
    EXPECT_EQ(t->audioPaused(), c.audioPaused);
  }
}

}  // namespace
}  // namespace pradera::background_pause_test
