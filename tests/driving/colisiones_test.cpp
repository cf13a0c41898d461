// The rule book on a fixture without physics (the test delivers the trigger contacts): flower
// counting, fuel, pickups, the bull, the level change and its special levels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driving/botones_ui.h"
#include "driving/colisiones.h"
#include "driving/generar.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "state/game_state.h"
#include "support/objects.h"
#include "support/test_engine.h"

namespace pradera::colisiones_test {
namespace {

using testing::AnyObject;
using testing::TestEngine;

const std::string kFixture = std::string(PRADERA_TEST_FIXTURES) + "/driving";
constexpr Color kDone{0.45f, 0.95f, 0.4f, 1}, kWhite{1, 1, 1, 1};

class RulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.engine().Boot(std::string("rules"));
    t.Frames(70);  // the spawner's opening layout is over
    ASSERT_TRUE(t->reports().empty());
    ASSERT_EQ(state::Carga::niveles, 1);
  }
  GameObject Obj(const std::string& name) {
    GameObject g = AnyObject(t.engine(), name);
    EXPECT_TRUE(g.IsSet()) << name;
    return g;
  }
  Colisiones& rules() { return Obj("Coche").Get<Colisiones>(); }
  Text& Label(const std::string& name) { return Obj(name).Get<Text>(); }
  Image& Icon(int colour) { return Obj("florf" + std::to_string(colour)).Get<Image>(); }
  void Contact(const std::string& name) { t->DispatchTrigger(Obj("Coche").id(), Obj(name).Get<Collider>(), true); }
  std::vector<std::string> Sounds() {
    std::vector<std::string> out;
    for (auto& s : Obj("Coche").Get<AudioSource>().oneShots()) out.push_back(s.clip);
    return out;
  }
  int Clones(const std::string& templ) {
    int n = 0;
    for (auto& e : t.Events("clone")) n += e["template"] == templ;
    return n;
  }
  bool Removed(const std::string& name) {
    GameObject g = AnyObject(t.engine(), name);
    return !g.IsSet() || g.data().removed;
  }
  TestEngine t{kFixture};
};

TEST_F(RulesTest, FlowersCountDownByColourAndTheLastOneGlows) {
  struct Step {
    const char* flower;
    const char* sound;
    int yellow, red;
  } steps[] = {
      {"F1", "flor", 0, 1},   // counted: yellow done, label green, icon glowing
      {"F1b", "auch", 0, 1},  // yellow already done: auch, the count stays
      {"F3", "auch", 0, 1},   // violet was 0 from the start
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.flower);
    const int before = Clones("efecto");
    Contact(s.flower);
    EXPECT_EQ(Sounds().back(), s.sound);
    EXPECT_EQ(rules().floram, s.yellow);
    EXPECT_EQ(rules().florro, s.red);
    EXPECT_EQ(Clones("efecto"), before + 1);  // the burst, also for a flower not needed
    t.Frames(1);
    EXPECT_TRUE(Removed(s.flower));
  }
  EXPECT_EQ(Label("flor1").text, "0");
  EXPECT_EQ(Label("flor1").color, kDone);
  EXPECT_EQ(Icon(1).color, kWhite);  // never black
  EXPECT_EQ(Icon(1).glow, 1.0f);
  EXPECT_EQ(Icon(2).glow, 0.0f);
  EXPECT_EQ(Label("flor2").text, "1");
  EXPECT_EQ(state::Carga::niveles, 1);
  EXPECT_TRUE(t->reports().empty());
}

TEST_F(RulesTest, TheLastFlowerChangesTheLevelInTheSameContact) {
  Contact("F1");
  Contact("F2");
  Colisiones& r = rules();
  EXPECT_EQ(state::Carga::niveles, 2);
  const std::vector<std::string> sounds = Sounds();
  EXPECT_EQ(std::vector<std::string>(sounds.end() - 3, sounds.end()), (std::vector<std::string>{"flor", "completo", "gol"}));
  // The start colour goes to light, fog and sky; a new one is drawn for the next change.
  const Color first{0.2f, 0.4f, 0.6f, 1};
  EXPECT_EQ(Obj("Sol").Get<Light>().color, first);
  EXPECT_EQ(t->fogColor(), first);
  EXPECT_EQ(t->skyMaterial()->GetColor("_Tint"), first);
  EXPECT_NE(r.ambiente, first);
  EXPECT_EQ(r.ambiente.a, 1.0f);
  EXPECT_EQ(Label("nivel").text, "2");
  EXPECT_FLOAT_EQ(r.barNumber, 1.0f);
  const int drawn[4] = {r.numflor1, r.numflor2, r.numflor3, r.numflor4};
  const int counts[4] = {r.floram, r.florro, r.florvi, r.florbl};
  const Color label[4] = {{1, 0.9f, 0.5f, 1}, {1, 0.5f, 0.5f, 1}, {0.8f, 0.7f, 1, 1}, {0.9f, 0.9f, 0.9f, 1}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_GE(drawn[i], 0);
    EXPECT_LE(drawn[i], 2);
    EXPECT_EQ(counts[i], drawn[i]);
    EXPECT_EQ(Label("flor" + std::to_string(i + 1)).text, std::to_string(drawn[i]));
    // A colour drawn as 0 keeps what it had: done for the two collected, the scene's for the others.
    const Color kept = i < 2 ? kDone : Text().color;
    EXPECT_EQ(Label("flor" + std::to_string(i + 1)).color, drawn[i] > 0 ? label[i] : kept);
    EXPECT_EQ(Icon(i + 1).color, (drawn[i] > 0 || i < 2 ? kWhite : Color{0, 0, 0, 1}));  // else the fixture's own
    EXPECT_EQ(Icon(i + 1).glow, drawn[i] == 0 && i < 2 ? 1.0f : 0.0f);
  }
  Animator& banner = Obj("textN").Get<Animator>();
  EXPECT_TRUE(banner.GetBool("nivelAnim"));
  t.Frames(61);
  EXPECT_FALSE(banner.GetBool("nivelAnim"));
  EXPECT_TRUE(t->reports().empty());
}

TEST_F(RulesTest, AFinishedLevelCompletesAtTheNextContactOfAnyKind) {
  Colisiones& r = rules();
  r.floram = r.florro = 0;
  Contact("Control");
  EXPECT_EQ(state::Carga::niveles, 2);
}

// The driving help is told the colours still to pick as they change; a new level with none
// ends at the next contact, so then every colour will do.
TEST_F(RulesTest, TheHelpIsToldTheColoursStillToPick) {
  using Tags = std::vector<std::string>;
  EXPECT_EQ(t->helpTargets(), Tags({"flor1", "flor2"})) << "from the start";
  const struct {
    const char* flower;
    Tags targets;
  } steps[] = {{"F1", {"flor2"}}, {"F1b", {"flor2"}}, {"F3", {"flor2"}}};
  for (const auto& s : steps) {
    Contact(s.flower);
    EXPECT_EQ(t->helpTargets(), s.targets) << s.flower;
  }
  Contact("F2");
  ASSERT_EQ(state::Carga::niveles, 2);
  const Colisiones& r = rules();
  const int counts[4] = {r.floram, r.florro, r.florvi, r.florbl};
  Tags next;
  for (int i = 0; i < 4; ++i)
    if (counts[i] > 0) next.push_back("flor" + std::to_string(i + 1));
  if (next.empty()) next = {"flor1", "flor2", "flor3", "flor4"};
  EXPECT_EQ(t->helpTargets(), next) << "the new level's";
}

TEST_F(RulesTest, TheLevelChangesOnlyOnceEveryColourIsCollected) {
  const char* flowers[4] = {"F1", "F2", "F3", "F4"};
  for (int last = 0; last < 4; ++last) {
    SCOPED_TRACE(flowers[last]);
    Colisiones& r = rules();
    int* counts[4] = {&r.floram, &r.florro, &r.florvi, &r.florbl};
    for (int i = 0; i < 4; ++i) *counts[i] = i == last ? 1 : 0;
    const int level = state::Carga::niveles;
    Contact("Control");
    EXPECT_EQ(state::Carga::niveles, level) << "one flower of this colour is still wanted";
    Contact(flowers[last]);
    EXPECT_EQ(state::Carga::niveles, level + 1);
    t.Frames(1);
  }
}

TEST_F(RulesTest, FuelPickupFillsTheTankWhateverItHeld) {
  rules().barNumber = 0.25f;
  Contact("Lata");
  EXPECT_FLOAT_EQ(rules().barNumber, 1.0f);
  EXPECT_EQ(Sounds().back(), "flor");
  t.Frames(1);
  EXPECT_TRUE(Removed("Lata"));
  rules().barNumber = 1.7f;
  Obj("F4").data().tag = "gasoil";  // a second pickup
  Contact("F4");
  EXPECT_FLOAT_EQ(rules().barNumber, 1.0f);
}

TEST_F(RulesTest, FuelDrainsOnlyWithTheEngineOnAndRunsDryOnce) {
  Colisiones& r = rules();
  t.Frames(60);
  EXPECT_FLOAT_EQ(r.barNumber, 1.0f);  // engine off: no drain
  state::Colisiones::encendido = true;
  r.barNumber = 0.31f;
  t.Frames(1);
  EXPECT_FLOAT_EQ(Obj("imageBar").Get<Image>().fillAmount, 0.31f);  // the value before the drain
  EXPECT_NEAR(r.barNumber, 0.31f - (1.0f / 60) / 100, 1e-6f);
  EXPECT_FALSE(Obj("imagenFuel").activeSelf());
  t.FramesUntil([&] { return r.barNumber < 0.3f; });
  t.Frames(1);
  EXPECT_TRUE(Obj("imagenFuel").activeSelf());
  r.barNumber = 0.001f;
  t.FramesUntil([&] { return r.barNumber < 0; });
  t.Frames(1);
  EXPECT_TRUE(Obj("imagenNoFuel").activeSelf());
  EXPECT_FALSE(Obj("Coche").Get<AudioSource>().isPlaying());
  const std::size_t waits = t->scheduler().size();
  t.Frames(60);
  EXPECT_EQ(t->scheduler().size(), waits);  // one wait for the game over, not one a frame
  t.Frames(60);
  std::vector<std::string> scenes;
  for (auto& e : t.Events("scene")) scenes.push_back(e["name"]);
  EXPECT_EQ(scenes, (std::vector<std::string>{"rules", "GameOver"}));
}

// The car switched in halfway through a ramps drive goes on with it: the engine and the
// ramps stay on, the tank drains on from where it was, and the flower counts carry over (its
// own start once cleared the engine, and its own counts made the labels jump).
TEST_F(RulesTest, TheVehicleSwitchedInGoesOnWithTheDrive) {
  BotonesUI& ui = Obj("Juego").Get<BotonesUI>();
  ui.BotonPlay0();
  Contact("F1");  // yellow done
  t.Frames(60);
  const float tank = rules().barNumber;
  ui.BotonCambiar();
  t.Frames(60);
  Colisiones& car = Obj("Auto").Get<Colisiones>();
  EXPECT_TRUE(state::Colisiones::encendido);
  EXPECT_TRUE(state::Colisiones::rampas);
  EXPECT_NEAR(car.barNumber, tank - 1.0f / 100, 1e-4f);
  EXPECT_EQ((std::vector<int>{car.floram, car.florro, car.florvi, car.florbl}), (std::vector<int>{0, 1, 0, 0}));
  t->DispatchTrigger(Obj("Auto").id(), Obj("F1b").Get<Collider>(), true);
  EXPECT_EQ(Label("flor1").text, "0");
  EXPECT_EQ(Obj("Auto").Get<AudioSource>().oneShots().back().clip, "auch");
  // And back: the tractor takes the car's drive.
  ui.BotonCambiar();
  EXPECT_FLOAT_EQ(rules().barNumber, car.barNumber);
  t.Frames(1);
  EXPECT_TRUE(state::Colisiones::encendido);
}

TEST_F(RulesTest, PauseFreezesTheFuel) {
  state::Colisiones::encendido = true;
  t->SetTimeScale(0);
  t.Frames(30);
  EXPECT_FLOAT_EQ(rules().barNumber, 1.0f);
  t->SetTimeScale(1);
}

TEST_F(RulesTest, TheBullWrecksTheVehicleAndTheWreckEndsTheRun) {
  Obj("Coche").transform().SetPosition(Vec3(2, 0, 3));
  Contact("toro");
  EXPECT_FALSE(Obj("Coche").activeSelf());
  ASSERT_TRUE(rules().explota.IsSet());
  EXPECT_EQ(rules().explota.transform().position(), Vec3(2, 0, 3));
  EXPECT_EQ(Clones("restos"), 1);
  EXPECT_FALSE(Removed("toro"));
  // The wreck: its crash, then the game over after the length of its emitter's clip (1.6 s).
  t.Frames(1);
  EXPECT_EQ(rules().explota.Get<AudioSource>().oneShots().at(0).clip, "flor");
  t.Frames(90);
  EXPECT_EQ(t->sceneName(), "rules");
  t.Frames(10);
  EXPECT_EQ(t->sceneName(), "GameOver");
}

TEST_F(RulesTest, AWreckWithoutAClipNeverEndsTheRun) {
  rules().destruido = t->assets().Templ("restos_mudos", "test");
  Contact("toro");
  t.Frames(300);
  EXPECT_EQ(t->sceneName(), "rules");
  ASSERT_EQ(t->reports().size(), 1u);
  t.ExpectReports({"Destruido.Start on 'restos': sound clip"});
}

TEST_F(RulesTest, SpecialLevels) {
  Colisiones& r = rules();
  // Level 5: the fuel alarm and a can at its place.
  state::Carga::niveles = 4;
  r.floram = r.florro = 0;
  Contact("Control");
  EXPECT_EQ(Sounds().back(), "alarma");
  ASSERT_EQ(Clones("lata"), 1);
  EXPECT_EQ(t.Object("lata").transform().position(), Vec3(4, 2, 4));
  // Level 10: the Continue button, Home hidden, the spawner on for 2 s.
  state::Carga::niveles = 9;
  r.floram = r.florro = r.florvi = r.florbl = 0;
  Contact("Control");
  t.Frames(17);
  EXPECT_FALSE(Obj("ReiniciarPartido").activeSelf());
  t.Frames(2);
  EXPECT_TRUE(Obj("ReiniciarPartido").activeSelf());
  EXPECT_FALSE(Obj("Home").activeSelf());
  EXPECT_TRUE(Obj("Juego").Get<Generar>().enabled());
  t.Frames(121);
  EXPECT_FALSE(Obj("ReiniciarPartido").activeSelf());
  EXPECT_TRUE(Obj("Home").activeSelf());
  EXPECT_FALSE(Obj("Juego").Get<Generar>().enabled());
  EXPECT_TRUE(t->reports().empty());
}

// Each shower drops a flower a frame for about a second, from where the phase before left the
// clock, and ends with the prize once.
TEST_F(RulesTest, BonusShowersRunASecondAndEndWithThePrize) {
  struct Row {
    int level;
    bool needs;  // masFlores while it runs
    float from;  // segundos as the phase before left it
  } rows[] = {{10, true, 1.01f}, {30, false, 2.01f}, {60, true, 3.01f}};
  Generar& spawner = Obj("Juego").Get<Generar>();
  auto prizes = [&] {
    int n = 0;
    for (auto& s : Obj("Juego").Get<AudioSource>().oneShots()) n += s.clip == "premio";
    return n;
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.level);
    state::Carga::niveles = r.level;
    state::Generar::masFlores = r.needs;
    spawner.segundos = r.from;
    const int flowers = Clones("flor"), prized = prizes();
    int frames = 0;
    while (state::Generar::masFlores == r.needs && frames < 200) {
      t.Frames(1);
      ++frames;
    }
    EXPECT_NEAR(frames, 59, 1) << "about a second at 60 frames a second";
    EXPECT_EQ(Clones("flor") - flowers, frames) << "a flower a frame";
    EXPECT_EQ(prizes(), prized + 1);
    t.Frames(30);
    EXPECT_EQ(Clones("flor") - flowers, frames) << "over once the flag flipped";
    EXPECT_EQ(prizes(), prized + 1);
  }
  EXPECT_TRUE(t->reports().empty());
}

TEST_F(RulesTest, RampsModeAsksTheMissingCourseComponentAfterTheLevelChange) {
  state::Colisiones::rampas = true;
  rules().floram = rules().florro = 0;
  Contact("Control");
  EXPECT_EQ(state::Carga::niveles, 2);  // done before the missing course placer
  EXPECT_EQ(t->reports().size(), 1u);
  t.ExpectReports({"Colisiones.OnTriggerEnter on 'Coche'"});
}

}  // namespace
}  // namespace pradera::colisiones_test
