// The menu, the loading scene and the game-over screen on the shipped content.
#include <gtest/gtest.h>

#include "platform/ui.h"
#include "shell/navidad.h"
#include "state/game_state.h"
#include "support/objects.h"
#include "support/test_engine.h"

namespace pradera::menu_test {
namespace {

class MenuTest : public ::testing::Test {
 protected:
  void Boot(RuntimePlatform p = RuntimePlatform::Desktop) {
    // The new engine is built before the assignment destroys the old one, so for a moment both
    // exist. The `state::` values belong to neither and can carry over from one to the next.
    t = std::make_unique<testing::TestEngine>(testing::ShippedContent(), nullptr, p);
    (*t)->Boot(0);
    t->Frames(1);
  }
  // The frame handles the press, and a scene it asks for is in place when this returns.
  void Press(const std::string& name) {
    (*t)->input().presses.push_back(name);
    t->Frames(1);
  }
  std::unique_ptr<testing::TestEngine> t;
};

TEST_F(MenuTest, GameChoicesWriteTheStateAndOpenTheLoadingScene) {
  struct Case {
    const char* button;
    int cargaNivel;
    bool modo;
  } cases[] = {{"Tractor", 2, false}, {"Trex", 2, true}, {"Futbol", 3, false}};
  for (auto& c : cases) {
    Boot();
    // Set to the opposite of what is expected, so the value checked below must have been written
    // by the press.
    state::B_menu::modo = !c.modo;
    Press(c.button);
    EXPECT_EQ(state::B_menu::cargaNivel, c.cargaNivel) << c.button;
    EXPECT_EQ(state::B_menu::modo, c.modo) << c.button;
    EXPECT_EQ((*t)->sceneName(), "cargar");
  }
  Boot();
  // Leaves `cargaNivel` at 2, so the 1 expected at the end is not simply left from the earlier
  // choice.
  Press("Trex");
  Boot();  // a later visit of the menu
  state::B_menu::modo = true;
  Press("Animalitos");
  EXPECT_TRUE(state::B_menu::modo) << "the animals choice leaves the mode as it was";
  EXPECT_EQ(state::B_menu::cargaNivel, 1);
}

TEST_F(MenuTest, LoadingSceneResetsTheCountAndOpensTheGameAfterOneSecond) {
  Boot();
  // Any count but zero will do: it makes the reset visible.
  state::Carga::niveles = 7;
  Press("Futbol");
  t->Frames(1);  // cargar's first frame: Carga starts
  EXPECT_EQ(state::Carga::niveles, 0);
  // The wait begins in the frame above, so 59 more frames make 59/60 s and the one after them
  // completes the second.
  t->Frames(59);
  EXPECT_EQ((*t)->sceneName(), "cargar") << "not a frame before the second is over";
  t->Frames(1);
  EXPECT_EQ((*t)->sceneName(), "football");
}

TEST_F(MenuTest, LoadingSceneWithAnUnknownGameStaysOnScreen) {
  Boot();
  // The menu's choices write 1, 2 or 3. For 9 the loading scene neither opens a game nor reports
  // an error, even after 200 frames, more than three times its usual wait.
  state::B_menu::cargaNivel = 9;
  (*t)->LoadScene("cargar");
  t->Frames(200);
  EXPECT_EQ((*t)->sceneName(), "cargar");
  EXPECT_TRUE((*t)->reports().empty());
}

TEST_F(MenuTest, ChristmasSwitchFlipsTheModeAndTheHats) {
  Boot();
  // `AnyObject` also finds inactive objects, which `Find` does not; the hats start hidden.
  GameObject hat1 = testing::AnyObject(t->engine(), "gorro1");
  GameObject hat2 = testing::AnyObject(t->engine(), "gorro2");
  EXPECT_FALSE(hat1.activeSelf());
  // Two presses bring the mode round to off again, and the third turns it on, so both directions
  // are covered.
  Press("Gorros");
  Press("Gorros");
  EXPECT_FALSE(state::Navidad::melodia);
  EXPECT_FALSE(hat1.activeSelf() || hat2.activeSelf());
  Press("Gorros");
  EXPECT_TRUE(state::Navidad::melodia);
  EXPECT_TRUE(hat1.activeSelf() && hat2.activeSelf());
  // Back in the menu, Christmas mode is off again and the hats are hidden as built.
  Press("Animalitos");
  (*t)->LoadScene(0);
  t->Frames(2);
  EXPECT_FALSE(state::Navidad::melodia);
  // Asked of the scene by name, because `hat1` belongs to the menu that was left. An unset result
  // means the hat is hidden.
  EXPECT_FALSE((*t)->Find("gorro1").IsSet());
}

TEST_F(MenuTest, BackKeyQuitsOnAndroidOnReleaseOnly) {
  Boot(RuntimePlatform::Android);
  (*t)->input().Press(Key::Back);
  t->Frames(5);
  EXPECT_FALSE((*t)->quitting()) << "holding the key does nothing";
  (*t)->input().Release(Key::Back);
  t->Frames(1);
  EXPECT_TRUE((*t)->quitting());

  // A fresh engine, as the Android one is already quitting. On the desktop the key does nothing,
  // while the menu's own button still quits.
  Boot(RuntimePlatform::Desktop);
  (*t)->input().Press(Key::Back);
  (*t)->input().Release(Key::Back);
  t->Frames(2);
  EXPECT_FALSE((*t)->quitting());
  Press("Salir");
  EXPECT_TRUE((*t)->quitting());
}

TEST_F(MenuTest, GameOverShowsTheCountOfTheLastRun) {
  for (int niveles : {1, 0, 12}) {
    t = std::make_unique<testing::TestEngine>(testing::ShippedContent());
    // Set before the boot, because the screen writes its text from this count when it starts.
    state::Carga::niveles = niveles;
    (*t)->Boot("GameOver");
    t->Frames(2);
    EXPECT_EQ(t->Object("Nivel").Get<Text>().text, std::to_string(niveles));
    int greetings = 0;  // besides the scene's looping ambience
    // The comparison adds 1 for a one-shot and 0 for other sounds, such as the looping ambience.
    for (const auto& e : t->Events("sound")) greetings += e["how"] == "one_shot";
    EXPECT_EQ(greetings, 1);
    EXPECT_TRUE((*t)->reports().empty());
  }
}

// The failure rules of the switch and the game-over screen, on a small fixture.
TEST(ShellFailureTest, SwitchAndScoreStopWhereTheirReferencesAreMissing) {
  // Each object lacks just one reference, so each failure below has a single cause. `Score` has no
  // `AudioSource` and fails at start; the switches fail only when `Gorros` is called.
  testing::TempContent content{{{"build.json", R"({"scenes": ["s"]})"},
                                {"sounds/click.json", R"({"voices": [{"freq": 880, "dur": 0.05}]})"},
                                {"scenes/s.json", R"({"objects": [
      {"name": "NoEmitter", "components": [{"type": "Navidad", "boton": "click"}]},
      {"name": "NoFirstHat", "components": [{"type": "AudioSource"}, {"type": "Navidad", "gorro2": "Hat", "boton": "click"}]},
      {"name": "NoSecondHat", "components": [{"type": "AudioSource"}, {"type": "Navidad", "gorro1": "Hat", "boton": "click"}]},
      {"name": "Hat", "active": false},
      {"name": "Score", "components": [{"type": "Score", "pollito": "click"}]}]})"}}};
  testing::TestEngine t(content.dir());
  t.ExpectReports({"Score.Start on 'Score'"});
  t->Boot(0);
  t.Frames(1);
  EXPECT_EQ(t.Events("missing").size(), 1u) << "Score without an emitter stops before the text";
  EXPECT_TRUE(t.Events("text").empty());

  // Called directly and not through `Guard`, so the exception reaches `EXPECT_THROW` instead of
  // becoming a report.
  auto gorros = [&](const char* name) { testing::AnyObject(t.engine(), name).Get<Navidad>().Gorros(); };
  t.engine().trace().ClearKept();
  EXPECT_THROW(gorros("NoEmitter"), MissingReference);
  EXPECT_FALSE(state::Navidad::melodia) << "without an emitter nothing else happens";
  EXPECT_THROW(gorros("NoFirstHat"), MissingReference);
  EXPECT_TRUE(state::Navidad::melodia) << "the mode flips before the first hat";
  EXPECT_FALSE(t.Object("NoFirstHat").IsSet() && t->Find("Hat").IsSet());
  // Off again, so the next flip turns the mode on and shows the first hat. From on, it would hide
  // a hat that is already hidden, and the check could not tell that it ran.
  state::Navidad::melodia = false;
  EXPECT_THROW(gorros("NoSecondHat"), MissingReference);
  EXPECT_TRUE(t->Find("Hat").IsSet()) << "the first hat changed, then the second stopped it";
}

}  // namespace
}  // namespace pradera::menu_test
