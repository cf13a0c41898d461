// The driving scene's buttons, mode setup, back key, spawner and Christmas look on the rules
// fixture (no physics).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driving/botones_ui.h"
#include "driving/colisiones.h"
#include "driving/generar.h"
#include "driving/smooth_follow.h"
#include "driving/terreno_textura.h"
#include "platform/audio.h"
#include "platform/by_name.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "state/game_state.h"
#include "support/objects.h"
#include "support/test_engine.h"

namespace pradera::botones_ui_test {
namespace {

using testing::AnyObject;
using testing::TestEngine;

const std::string kFixture = std::string(PRADERA_TEST_FIXTURES) + "/driving";

// There is no SetUp: a test calls Boot with the mode it needs, and until then `t` is null and the
// helpers below must not be used.
class ButtonsTest : public ::testing::Test {
 protected:
  // The two mode flags are set before the scene boots, so its start already finds them. At 60
  // frames a second the 70 frames last about 1.17 s, which takes the scene past the opening's last
  // flower at 1 s.
  void Boot(bool trex = false, bool christmas = false, RuntimePlatform platform = RuntimePlatform::Desktop) {
    // When a test boots twice, the new engine is built first and the assignment then destroys the
    // old one. Both are over before the flags below are written.
    t = std::make_unique<TestEngine>(kFixture, nullptr, platform);
    state::B_menu::modo = trex;
    state::Navidad::melodia = christmas;
    (*t)->Boot(std::string("rules"));
    t->Frames(70);
    // A failed ASSERT returns from Boot only; the calling test carries on after it.
    ASSERT_TRUE((*t)->reports().empty());
  }
  // Finds hidden objects too, which the checks for a false Shown depend on. A missing one fails
  // the test by name, but the unset handle is still returned.
  GameObject Obj(const std::string& name) {
    GameObject g = AnyObject(t->engine(), name);
    EXPECT_TRUE(g.IsSet()) << name;
    return g;
  }
  bool Shown(const std::string& name) { return Obj(name).activeSelf(); }
  BotonesUI& ui() { return Obj("Juego").Get<BotonesUI>(); }
  // Clip names in the order they were played. The list keeps growing through a test, so an
  // expected value holds the sounds of the earlier presses as well.
  std::vector<std::string> Sounds(const std::string& object) {
    std::vector<std::string> out;
    for (auto& s : Obj(object).Get<AudioSource>().oneShots()) out.push_back(s.clip);
    return out;
  }
  std::unique_ptr<TestEngine> t;
};

TEST_F(ButtonsTest, TheOpeningLayoutEndsWithThePlayButtons) {
  Boot();
  int flowers = 0;
  for (auto& e : t->Events("clone")) {
    ++flowers;
    auto p = e["position"];
    EXPECT_GE(p[0].get<float>(), 30);
    EXPECT_LE(p[0].get<float>(), 459);
    EXPECT_FLOAT_EQ(p[1].get<float>(), 23);
    EXPECT_GE(p[2].get<float>(), 30);
    EXPECT_LE(p[2].get<float>(), 459);
  }
  // 54 flowers are due at 60 frames a second (0.9 s of them); the bounds leave two either way.
  EXPECT_GE(flowers, 52);
  EXPECT_LE(flowers, 56);
  for (const char* b : {"BotonPlay0", "BotonPlay1", "BotonPlay2"}) EXPECT_TRUE(Shown(b)) << b;
  EXPECT_EQ(Obj("nivel").Get<Text>().text, "1");
}

// One flower a frame from 0.1 s to 1 s: the count follows the frame rate, not the rounding of
// the sum of frame times (sixty frames of 1/60 s add up to just under 1 in floats).
TEST_F(ButtonsTest, OpeningFlowersFollowTheFrameRate) {
  // The expected count is 0.9 s divided by the frame time, rounded down: 0.9 * 30 = 27, and 0.9 *
  // 144 = 129.6 gives 129.
  struct Case {
    float dt;
    int flowers;
  };
  // Sixty frames of 0.0166667 s add up to just over 1 s, where sixty of 1/60 fall just short in
  // floats. Both must give 54.
  for (Case c : {Case{1.0f / 60, 54}, Case{0.0166667f, 54}, Case{1.0f / 30, 27}, Case{1.0f / 144, 129}}) {
    t = std::make_unique<TestEngine>(kFixture);
    (*t)->Boot(std::string("rules"));
    // About 1.5 s whatever the frame time, so the flowers have ended before they are counted. Boot
    // is not used because it runs its 70 frames without a chosen length.
    t->Frames(static_cast<int>(1.5f / c.dt), c.dt);
    EXPECT_EQ(static_cast<int>(t->Events("clone").size()), c.flowers) << "frames of " << c.dt << " s";
  }
}

TEST_F(ButtonsTest, FreeDriveStartsTheEngineWithoutChasers) {
  Boot();
  ui().BotonPlay1();
  EXPECT_FALSE(Shown("toro"));
  EXPECT_FALSE(Shown("tRex"));
  EXPECT_TRUE(Obj("Main Camera").Get<SmoothFollow>().enabled());
  EXPECT_FALSE(Obj("Main Camera").Get<AudioSource>().isPlaying());
  EXPECT_FALSE(Shown("panelPrincipal"));
  EXPECT_TRUE(Shown("panelFlores"));
  EXPECT_TRUE(Shown("controles"));
  EXPECT_TRUE(state::Colisiones::encendido);
  EXPECT_FALSE(Shown("Home"));
  EXPECT_EQ(Sounds("Juego"), std::vector<std::string>{"comenzar"});
  // Home comes 2 s after the start, the 120th frame at 1/60 s. The checks sit at 119 and 121
  // because rounding in the summed time could put the change on either side of 120.
  t->Frames(119);
  EXPECT_FALSE(Shown("Home"));
  t->Frames(2);
  EXPECT_TRUE(Shown("Home"));
  EXPECT_FALSE(Obj("Juego").Get<Generar>().enabled());
  EXPECT_TRUE((*t)->reports().empty());
}

TEST_F(ButtonsTest, RampsModePlacesTheCourseAndEveryVehicleAtItsStart) {
  Boot();
  ui().BotonPlay0();
  EXPECT_TRUE(state::Colisiones::rampas);
  EXPECT_FALSE(Shown("toro"));
  const Vec3 start(205, 31, 197);  // the course at (200, 30, 200), its chek01 at (5, 1, -3)
  // The Jeep is hidden in this mode and must still be moved, so that a vehicle shown later stands
  // at the start too.
  for (const char* o : {"spawn", "Coche", "Auto", "Jeep"}) {
    Transform tr = Obj(o).transform();
    EXPECT_LT(glm::length(tr.position() - start), 1e-3f) << o;
    EXPECT_NEAR(tr.eulerAngles().y, 90, 0.01f) << o;
  }
  EXPECT_TRUE((*t)->reports().empty());
}

TEST_F(ButtonsTest, ChaseStartsTheChasersNavigation) {
  // Both chasers are released in both modes, the hidden one included; only which of them is shown
  // depends on the mode.
  for (bool trex : {false, true}) {
    Boot(trex);
    ui().BotonPlay2();
    EXPECT_TRUE(Obj("toro").Get<NavMeshAgent>().enabled());
    EXPECT_TRUE(Obj("tRex").Get<NavMeshAgent>().enabled());
    EXPECT_TRUE(ComponentNamed(Obj("toro"), "Agente").enabled());
    EXPECT_TRUE(ComponentNamed(Obj("tRex"), "Agente").enabled());
    EXPECT_EQ(Shown("toro"), !trex);
    EXPECT_EQ(Shown("tRex"), trex);
  }
}

TEST_F(ButtonsTest, ModeSetupShowsTheVehicleAndChaserOfTheMode) {
  for (bool trex : {false, true}) {
    Boot(trex);
    EXPECT_EQ(Shown("Coche"), !trex);
    EXPECT_EQ(Shown("toro"), !trex);
    // The switch swaps tractor and car, so it is offered only in the mode that has those two.
    EXPECT_EQ(Shown("BotonCambiar"), !trex);
    EXPECT_EQ(Shown("Jeep"), trex);
    EXPECT_EQ(Shown("tRex"), trex);
    EXPECT_EQ(Obj("BotonPlay0").Get<Button>().icon->name, trex ? "cuadro" : "punto");
    EXPECT_EQ(Obj("BotonPlay2").Get<Button>().icon->name, trex ? "cuadro" : "punto");
  }
}

TEST_F(ButtonsTest, TheSwitchAlternatesTractorAndCar) {
  Boot();
  struct Press {
    const char* shown;
    const char* hidden;
    const char* body;
    Color color;
    const char* icon;
    const char* target;
    const char* chased;
  } presses[] = {
      {"Auto", "Coche", "carroceria", {0.3f, 0.68f, 0.36f, 1}, "punto", "target2", "Auto"},
      {"Coche", "Auto", "chasis", {0.8f, 0.3f, 0, 1}, "cuadro", "target", "Coche"},
  };
  // The presses run in this order on one engine: the first goes from the tractor to the car, the
  // second starts from what the first left and goes back.
  for (const Press& p : presses) {
    SCOPED_TRACE(p.shown);
    ui().BotonCambiar();
    EXPECT_TRUE(Shown(p.shown));
    EXPECT_FALSE(Shown(p.hidden));
    MeshRenderer& body = Obj(p.body).Get<MeshRenderer>();
    // The colour has to land on a material of the body's own, or other objects drawn with the same
    // one would be repainted with it.
    EXPECT_TRUE(body.hasOwnMaterial());
    EXPECT_EQ(body.material().color, p.color);
    EXPECT_EQ(body.material().shader, "Bumped Specular");
    EXPECT_EQ(Obj("BotonCambiar").Get<Button>().icon->name, p.icon);
    EXPECT_EQ(state::SmoothFollow::target.name(), p.target);
    EXPECT_EQ(state::Agente::destino.name(), p.chased);
  }
  EXPECT_FALSE(ui().cambiar);
}

TEST_F(ButtonsTest, PauseStopsTimeAndSoundUntilResumed) {
  Boot();
  ui().BotonPlay1();
  // 130 frames are more than the 2 s Home needs to appear, so finding it hidden below is the work
  // of the pause.
  t->Frames(130);
  ui().MostrarPanel();
  EXPECT_EQ((*t)->timeScale(), 0);
  EXPECT_TRUE((*t)->audioPaused());
  EXPECT_TRUE(Shown("panel"));
  EXPECT_FALSE(Shown("Home"));
  EXPECT_FALSE(Obj("Swich").Get<Collider>().enabled());
  const float fuel = Obj("Coche").Get<Colisiones>().barNumber;
  // Frames still run at time scale 0, so anything counted per frame instead of by elapsed time
  // would change the bar here.
  t->Frames(120);
  EXPECT_FLOAT_EQ(Obj("Coche").Get<Colisiones>().barNumber, fuel);
  ui().Reiniciar();
  EXPECT_EQ((*t)->timeScale(), 1);
  EXPECT_FALSE((*t)->audioPaused());
  EXPECT_FALSE(Shown("panel"));
  EXPECT_TRUE(Shown("Home"));
  EXPECT_TRUE(Obj("Swich").Get<Collider>().enabled());
  // "comenzar" comes from the play button; opening the panel and resuming add the two "boton".
  EXPECT_EQ(Sounds("Juego"), (std::vector<std::string>{"comenzar", "boton", "boton"}));
  // Home from the pause: time and sound come back before the menu loads.
  ui().MostrarPanel();
  ui().Home();
  EXPECT_EQ((*t)->timeScale(), 1);
  EXPECT_FALSE((*t)->audioPaused());
  // The scene changes during the next frame, which is why time and sound can be checked before it.
  t->Frames(1);
  EXPECT_EQ((*t)->sceneIndex(), 0);
}

// Both exits of the pause panel: the next scene runs at time scale 1 with its sound on.
TEST_F(ButtonsTest, ExitsFromThePauseLeaveTimeAndSoundRunning) {
  // Home loads the first scene, which in this fixture is "rules" itself. Each exit is a member
  // function pointer, and the call below needs its parentheses because a plain call binds tighter
  // than `.*`.
  const struct {
    void (BotonesUI::*exit)();
    const char* scene;
  } cases[] = {{&BotonesUI::Home, "rules"}, {&BotonesUI::JugarDeNuevo, "cargar"}};
  for (const auto& c : cases) {
    // Each exit leaves the scene, so the next case needs a fresh one.
    Boot();
    ui().BotonPlay1();
    ui().MostrarPanel();
    (ui().*c.exit)();
    t->Frames(1);
    EXPECT_EQ((*t)->sceneName(), c.scene);
    EXPECT_EQ((*t)->timeScale(), 1) << c.scene;
    EXPECT_FALSE((*t)->audioPaused()) << c.scene;
  }
}

TEST_F(ButtonsTest, LightsSwitchAllThreeTogether) {
  Boot();
  // Two presses, on and then off. The lights of all three vehicles follow the one flag, whichever
  // vehicle is shown.
  for (bool on : {true, false}) {
    ui().Luces();
    EXPECT_EQ(ui().encenderLuz, on);
    EXPECT_EQ(ui().lucesTractor.activeSelf(), on);
    EXPECT_EQ(ui().lucesAuto.activeSelf(), on);
    EXPECT_EQ(ui().lucesJeep.activeSelf(), on);
  }
}

TEST_F(ButtonsTest, TheBackKeyPausesOnAndroidOnly) {
  for (RuntimePlatform p : {RuntimePlatform::Desktop, RuntimePlatform::Android}) {
    Boot(false, false, p);
    (*t)->input().Press(Key::Back);
    t->Frames(1);
    EXPECT_EQ((*t)->timeScale(), 1);  // acts on release, not on press
    (*t)->input().Release(Key::Back);
    // The key is read while a frame runs, so the release shows its effect only after this one.
    t->Frames(1);
    EXPECT_EQ((*t)->timeScale(), p == RuntimePlatform::Android ? 0 : 1);
    (*t)->SetTimeScale(1);
    (*t)->SetAudioPaused(false);
  }
}

// Pressed on the opening screen, the steering wheel must not close it: that hid the play
// buttons and left only Home.
TEST_F(ButtonsTest, TheSteeringWheelLeavesTheOpeningUsable) {
  Boot();
  ui().Acelera();
  EXPECT_EQ(Sounds("Juego"), (std::vector<std::string>{"comenzar"}));
  for (const char* shown : {"panelPrincipal", "BotonPlay0", "BotonPlay1", "BotonPlay2", "Acelera"}) EXPECT_TRUE(Shown(shown)) << shown;
  EXPECT_FALSE(Shown("controles"));
  EXPECT_FALSE(state::Colisiones::encendido);
  // Once a drive runs it shows the controls and Home, and hides itself.
  ui().BotonPlay1();
  // Only an instant has passed since the play button, so Home is still waiting for its 2 s; the
  // wheel brings it up at once.
  EXPECT_FALSE(Shown("Home"));
  ui().Acelera();
  EXPECT_TRUE(Shown("controles"));
  EXPECT_TRUE(Shown("Home"));
  EXPECT_FALSE(Shown("Acelera"));
  ui().JugarDeNuevo();
  t->Frames(1);
  EXPECT_EQ((*t)->sceneName(), "cargar");
}

TEST_F(ButtonsTest, ChristmasLook) {
  for (bool christmas : {false, true}) {
    Boot(false, christmas);
    EXPECT_EQ(Shown("gorro"), christmas);
    EXPECT_EQ(Shown("arbolito"), christmas);
    EXPECT_EQ(Obj("Suelo").Get<MeshRenderer>().material().mainTexture->name, christmas ? "n" : "t");
    EXPECT_EQ((*t)->skyMaterial()->name, christmas ? "otro_cielo" : "cielo");
    EXPECT_EQ((*t)->skyMaterial()->GetColor("_Tint"), (Color{0.5f, 0.5f, 0.5f, 1}));
    // The terrain repaint went from grass to snow with the tree shown, back otherwise.
    const Terrain& ground = Obj("Campo").Get<Terrain>();
    // The weights lie cell by cell with five layers each, so w[0] is layer 0 of the first cell and
    // w[4] is its layer 4.
    const auto& w = ground.GetAlphamaps();
    EXPECT_EQ(w[0], christmas ? 0.0f : 1.0f);
    EXPECT_EQ(w[4], christmas ? 1.0f : 0.0f);
  }
}

TEST(UpdateTerrainTexture, MovesOneLayerIntoAnother) {
  TestEngine t(kFixture);
  t->Boot(std::string("rules"));
  t.Frames(1);
  Terrain& ground = AnyObject(t.engine(), "Campo").Get<Terrain>();
  terrenoTextura& paint = AnyObject(t.engine(), "Navidad").Get<terrenoTextura>();
  // The target layer ends with the larger of the two weights, not their sum: 0.6 and 0.4 give 0.6,
  // 0.2 and 0.7 give 0.7. The source layer goes to 0 and the rest keep their values.
  struct Case {
    std::vector<float> before, after;
  } cases[] = {
      {{0.6f, 0, 0, 0, 0.4f}, {0, 0, 0, 0, 0.6f}},
      {{0.2f, 0, 0, 0, 0.7f}, {0, 0, 0, 0, 0.7f}},
      {{0, 0, 1, 0, 0}, {0, 0, 1, 0, 0}},  // only in layer 2: untouched
      {{0, 0, 0, 0, 0.5f}, {0, 0, 0, 0, 0.5f}},  // already moved: twice changes nothing
  };
  // 16 cells of 5 layers. Taking the case by `cell % 4` gives each of the four cases four cells,
  // spread over the whole map.
  std::vector<float> w(16 * 5, 0.0f);
  for (int cell = 0; cell < 16; ++cell)
    for (int l = 0; l < 5; ++l) w[cell * 5 + l] = cases[cell % 4].before[l];
  ground.SetAlphamaps(w);
  paint.UpdateTerrainTexture(ground, 0, 4);
  for (int cell = 0; cell < 16; ++cell)
    for (int l = 0; l < 5; ++l) EXPECT_FLOAT_EQ(ground.GetAlphamaps()[cell * 5 + l], cases[cell % 4].after[l]) << cell << " " << l;
  // Layers run from 0 to 4, so 5 does not exist. The call must throw before it writes, and an
  // unchanged version shows that no half-done repaint was stored.
  const std::uint64_t version = ground.version;
  EXPECT_THROW(paint.UpdateTerrainTexture(ground, 0, 5), MissingReference);
  EXPECT_EQ(ground.version, version);
}

}  // namespace
}  // namespace pradera::botones_ui_test
