// The scene exits on a fixture of small scenes: Escenas (sound, animation, delay of the emitter's
// clip, advert), Volver, Saliendo, Scape and the back key; AdMobScript's request and its rule
// that nothing is shown unless the kit says loaded.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/animation.h"
#include "platform/audio.h"
#include "shell/ad_mob_script.h"
#include "shell/escenas.h"
#include "shell/saliendo.h"
#include "shell/volver.h"
#include "support/fake_ads.h"
#include "support/test_engine.h"

namespace pradera::exits_test {
namespace {

using testing::FakeAdKit;
using testing::TestEngine;

// The `std::string` around the macro lets the scene folder be appended with `+`; tests that build
// a second engine start from this same path.
const std::string kFixture = std::string(PRADERA_TEST_FIXTURES) + "/exits";
constexpr float kDt = 1.0f / 60.0f;

class ExitsTest : public ::testing::Test {
 protected:
  // The engine is handed the address of `ads`, so tests may set `ads.loaded` at any moment before
  // the exit asks for it.
  explicit ExitsTest(RuntimePlatform platform = RuntimePlatform::Desktop) : t(kFixture, {}, platform, &ads) {}
  void Boot(const char* scene) {
    t->Boot(std::string(scene));
    t.Frames(1);  // starts the components
  }
  // Looked up anew on each call, because a reference kept across a scene change would point into
  // the scene that was left.
  Escenas& escenas() { return t.Object("Cambiar").Get<Escenas>(); }
  AudioSource& exitEmitter() { return t.Object("Cambiar").Get<AudioSource>(); }
  // Taken from the trace, so the booted scene comes first: a run with one exit gives "salida",
  // "otra".
  std::vector<std::string> SceneLoads() {
    std::vector<std::string> out;
    for (auto& e : t.Events("scene")) out.push_back(e["name"]);
    return out;
  }
  // Runs until the scene changes; returns the game time it took.
  float SecondsUntilSceneChange() {
    // A copy of the name, to compare with after the scene has changed. The wait is capped at 1000
    // frames, about 16.7 s, so a scene that stays put gives a time far from the expected one
    // instead of hanging the test.
    const std::string from = t->sceneName();
    const float start = t->time();
    t.FramesUntil([&] { return t->sceneName() != from; }, 1000, kDt);
    return t->time() - start;
  }

  // Declared before the engine: members are destroyed in reverse order, so the kit is still there
  // while the engine shuts down.
  FakeAdKit ads;
  TestEngine t;
};

TEST_F(ExitsTest, AdMobScriptRequestsOneInterstitialWithTheTwoExtras) {
  Boot("salida");
  ASSERT_EQ(ads.units, std::vector<std::string>{t->adUnitId()});
  ASSERT_EQ(ads.requests.size(), 1u);
  const std::vector<std::pair<std::string, std::string>> extras = {
      {"tag_for_under_age_of_consent", "true"}, {"max_ad_content_rating", PRADERA_AD_CONTENT_RATING}};
  EXPECT_EQ(ads.requests[0].extras, extras);
  EXPECT_EQ(ads.shows, 0);  // never at the start of a scene
}

TEST_F(ExitsTest, EscenasWaitsForTheEmitterClipNotTheExitSound) {
  Boot("salida");
  // The animator has to start disabled, or finding it enabled after `Cambiar` would prove nothing.
  ASSERT_FALSE(t.Object("Animado").Get<Animator>().enabled());
  escenas().Cambiar();
  EXPECT_TRUE(t.Object("Animado").Get<Animator>().enabled());
  ASSERT_EQ(exitEmitter().oneShots().size(), 1u);
  EXPECT_EQ(exitEmitter().oneShots()[0].clip, "sale");
  // The emitter's own clip lasts 3 s; `sale` lasts 0.5 s. The load requested when the call
  // fires takes the scene's place at the end of that frame.
  EXPECT_NEAR(SecondsUntilSceneChange(), 3.0f, 1.5f * kDt);
  EXPECT_EQ(t->sceneIndex(), 2);
  EXPECT_TRUE(t->reports().empty());
}

TEST_F(ExitsTest, EscenasPressedTwiceChangesTheSceneOnce) {
  Boot("salida");
  escenas().Cambiar();
  // 60 frames are 1 s, well inside the 3 s wait, so the second press meets the exit still under
  // way. Its own wait would end at 4 s.
  t.Frames(60);
  escenas().Cambiar();
  EXPECT_EQ(exitEmitter().oneShots().size(), 2u);  // the sound plays again
  t.Frames(400);                                   // long past the second call's time
  // "salida" is the boot itself; a second load of the exit's scene would add a third entry.
  EXPECT_EQ(SceneLoads(), (std::vector<std::string>{"salida", "otra"}));
  EXPECT_EQ(ads.shows, 0);
}

TEST_F(ExitsTest, TheAdvertIsShownOnlyWhenLoadedAndOnlyThroughEscenas) {
  const struct {
    const char* exit;
    bool loaded;
    int shows;
  } cases[] = {{"Escenas", true, 1}, {"Escenas", false, 0}, {"Volver", true, 0}, {"Saliendo", true, 0}};
  // Each case has its own kit and engine, so the count of shows starts at zero and no scene is
  // left over from the case before.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.exit) + (c.loaded ? " loaded" : " not loaded"));
    FakeAdKit kit;
    kit.loaded = c.loaded;
    TestEngine run(kFixture, {}, RuntimePlatform::Desktop, &kit);
    run->Boot(std::string("salida"));
    run.Frames(1);
    const std::string exit = c.exit;
    if (exit == "Escenas") run.Object("Cambiar").Get<Escenas>().Cambiar();
    if (exit == "Volver") run.Object("Volver").Get<Volver>().VolverEscena();
    if (exit == "Saliendo") run.Object("Saliendo").Get<Saliendo>().Escena();
    // 300 frames are 5 s, longer than the 3 s of `Escenas` and the 2 s of `Volver`, so every kind
    // of exit has finished before the checks.
    run.Frames(300);
    EXPECT_NE(run->sceneName(), "salida");
    EXPECT_EQ(kit.shows, c.shows);
  }
}

TEST_F(ExitsTest, EscenasUnpausesBeforeItsSound) {
  Boot("salida");
  t->SetTimeScale(0);
  t->SetAudioPaused(true);
  escenas().Cambiar();
  EXPECT_EQ(t->timeScale(), 1.0f);
  EXPECT_FALSE(t->audioPaused());
  // The same 3 s as an exit from a running game. The wait is measured in game time, which would
  // stand still had the scale stayed at 0.
  EXPECT_NEAR(SecondsUntilSceneChange(), 3.0f, 1.5f * kDt);
}

TEST_F(ExitsTest, EscenasWithoutAdvertStillChangesTheScene) {
  // An advert is ready here, so the zero shows below come from the missing component and not from
  // an empty kit.
  ads.loaded = true;
  Boot("sin_anuncio");
  escenas().Cambiar();
  t.Frames(200);
  EXPECT_EQ(t->sceneName(), "otra");
  EXPECT_EQ(ads.shows, 0);
  ASSERT_EQ(t->reports().size(), 1u);  // the missing advert component is reported
  EXPECT_EQ(t->reports()[0].component, "Escenas");
  t.ExpectReports({"Escenas.EscenaIr on 'Cambiar'"});
}

TEST_F(ExitsTest, EscenasWithoutEmitterClipPlaysTheSoundButStays) {
  Boot("sin_clip");
  // Called through `Guard`, which turns the missing clip into a report under the component and
  // method named here. The sound is played before the clip is needed, so it is still heard, but no
  // scene change gets scheduled.
  t->Guard(escenas(), "Cambiar", [&] { escenas().Cambiar(); });
  EXPECT_EQ(exitEmitter().oneShots().size(), 1u);
  t.Frames(300);
  EXPECT_EQ(t->sceneName(), "sin_clip");
  EXPECT_EQ(t->reports().size(), 1u);
  t.ExpectReports({"Escenas.Cambiar on 'Cambiar': sound clip"});
}

TEST_F(ExitsTest, VolverLeavesAfterTwoSecondsOnceAndLeavesThePauseAlone) {
  Boot("salida");
  // Half speed is neither paused nor normal, so a reset to 1, as `Escenas` does, would show in the
  // check after the call.
  t->SetTimeScale(0.5f);
  t->SetAudioPaused(true);
  Volver& volver = t.Object("Volver").Get<Volver>();
  volver.VolverEscena();
  EXPECT_EQ(t->timeScale(), 0.5f);
  EXPECT_TRUE(t->audioPaused());
  // Back to full speed before any frame runs, so that the 30 frames below count as 0.5 s of game
  // time and not 0.25 s.
  t->SetTimeScale(1);
  EXPECT_TRUE(t.Object("Animado").Get<Animator>().enabled());
  EXPECT_EQ(t.Object("Volver").Get<AudioSource>().oneShots().size(), 1u);
  t.Frames(30);
  volver.VolverEscena();
  // The first call leaves at 2 s and 0.5 s has passed, so 1.5 s remain; a restarted wait would
  // give 2 s. The tolerance of one and a half frames is 25 ms.
  EXPECT_NEAR(SecondsUntilSceneChange(), 1.5f, 1.5f * kDt);  // the first sequence wins
  // Two more seconds carry the run past 2.5 s, when the second call would have changed the scene
  // again.
  t.Frames(120);
  EXPECT_EQ(SceneLoads(), (std::vector<std::string>{"salida", "otra"}));
}

TEST_F(ExitsTest, SaliendoOpensTheMenuOrQuits) {
  Boot("salida");
  // Unlike the other two exits this one has no delay: one frame is enough to reach the menu.
  t.Object("Saliendo").Get<Saliendo>().Escena();
  t.Frames(1);
  EXPECT_EQ(t->sceneIndex(), 0);
  EXPECT_FALSE(t->quitting());

  // A new engine, since the first has already left the scene that holds `Saliendo`. `Salir` takes
  // effect without a frame in between.
  TestEngine other(kFixture);
  other->Boot(std::string("salida"));
  other.Frames(1);
  other.Object("Saliendo").Get<Saliendo>().Salir();
  EXPECT_TRUE(other->quitting());
}

// The back key, pressed and released, in each scene and on each platform.
TEST(BackKeyTest, ActsOnAndroidOnly) {
  const struct {
    const char* scene;
    RuntimePlatform platform;
    const char* expect;  // "quit", "menu", "exit started" or "nothing"
  } cases[] = {
      {"atras_escenas", RuntimePlatform::Android, "exit started"},
      {"atras_saliendo", RuntimePlatform::Android, "quit"},
      {"atras_scape", RuntimePlatform::Android, "menu"},
      {"atras_escenas", RuntimePlatform::Desktop, "nothing"},
      {"atras_saliendo", RuntimePlatform::Desktop, "nothing"},
      {"atras_scape", RuntimePlatform::Desktop, "nothing"},
  };
  for (const auto& c : cases) {
    const bool android = c.platform == RuntimePlatform::Android;
    SCOPED_TRACE(std::string(c.scene) + (android ? " android" : " desktop"));
    FakeAdKit kit;
    TestEngine t(kFixture, {}, c.platform, &kit);
    t->Boot(std::string(c.scene));
    t.Frames(1);
    t->input().Press(Key::Back);
    t.Frames(1);
    EXPECT_EQ(t->sceneName(), c.scene);  // nothing on the way down
    EXPECT_FALSE(t->quitting());
    t->input().Release(Key::Back);
    t.Frames(2);
    // "nothing" matches none of the comparisons below, so each of them then demands that its
    // effect did not happen.
    const std::string expect = c.expect;
    EXPECT_EQ(t->quitting(), expect == "quit");
    EXPECT_EQ(t->sceneIndex() == 0, expect == "menu");
    // This exit changes the scene only after its delay, too late for the two frames run here, so
    // the sound it plays at once is what shows that it started.
    if (std::string(c.scene) == "atras_escenas") {
      EXPECT_EQ(t.Object("Cambiar").Get<AudioSource>().oneShots().size(), expect == "exit started" ? 1u : 0u);
    }
  }
}

}  // namespace
}  // namespace pradera::exits_test
