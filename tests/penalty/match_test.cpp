// The penalty match on a fixture of plain objects (no devices): the tests deliver the ball's
// trigger entries themselves. Stand-ins take the place of the driving game's stuck-vehicle reset
// and follow camera, which the match reaches by class name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/content_error.h"
#include "penalty/color_pelotas.h"
#include "penalty/pelota_colision.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "state/game_state.h"
#include "support/objects.h"
#include "support/test_engine.h"

namespace pradera::match_test {
namespace {

using testing::AnyObject;
using testing::TempContent;
using testing::TestEngine;

// Plays the "penal" scene in a test engine, hands trigger entries to the ball and checks the
// outcome after a counted number of frames. A goal or an out takes effect one second after its
// entry and then starts a three-second presentation, so the tests step through those two waits in
// that order. What happened is read back from active flags, labels, sounds played and the engine's
// trace. The goal count is a static that outlives any one engine. The last tests boot edited
// copies of the scene to see how far each step gets when a reference is absent or wrong.
const std::string kFixture = std::string(PRADERA_TEST_FIXTURES) + "/penalty";
// Passed with each step so that waits can be counted in frames: 60 frames make one second, 180 a
// presentation.
constexpr float kDt = 1.0f / 60.0f;
constexpr int kSecond = 60;

// Counts its calls, so a test can tell that a reset went through the vehicle and not just that the
// vehicle stands in the right place.
class StuckStandIn : public Component {
 public:
  GameObject startPosition;
  int resets = 0;
  static void Describe(Schema<StuckStandIn>& s) {
    // The scene fills the field and the match calls the method by these strings, so they have to
    // stay as the scene and the match spell them.
    s.Field("startPosition", &StuckStandIn::startPosition);
    s.Method("ResetCar", &StuckStandIn::ResetCar);
  }
  void ResetCar() {
    transform().SetPosition(startPosition.transform().position());
    ++resets;
  }
};

// Has no behaviour: the tests read its enabled flag to learn whether the presentation or the
// follow camera is in charge.
class FollowStandIn : public Component {
 public:
  static void Describe(Schema<FollowStandIn>&) {}
};

// Handed to the TestEngine constructor, so both names are bound before Boot loads the scene that
// uses them.
void StandIns(ClassRegistry& r) {
  r.Replace<StuckStandIn>("RestartWhenStuck");
  r.Replace<FollowStandIn>("SmoothFollow");
}

struct StageRow {
  int k;
  Color color;
};
// Tests index this table by stage number, so row n must keep k equal to n. After goal 13 the
// expected row is 13 % 12 = 1. The colours are the raw ones; pass them through Shown before
// comparing with a carrier.
const std::vector<StageRow> kStages = {
    {0, {0.1f, 0.7f, 1, 1}},     {1, {0.8f, 0, 0, 1}},       {2, {0, 0, 0.8f, 1}},       {3, {1, 0.92f, 0.016f, 1}},
    {4, {0, 0.8f, 0, 1}},        {5, {0.8f, 0.3f, 0, 1}},    {6, {0.35f, 0, 1, 1}},      {7, {1, 0.4f, 0.6f, 1}},
    {8, {0.4f, 0.2f, 0.1f, 1}},  {9, {1, 1, 1, 1}},          {10, {0.05f, 0.05f, 0.05f, 1}}, {11, {1, 0, 1, 1}},
};

class MatchTest : public ::testing::Test {
 protected:
  // Replaces the previous engine, so a test may call it once per case and start over. The static
  // goal count is set to 7 before the scene loads; a match that failed to reset it on start would
  // show 7, not 0. The one frame run here counts toward the first presentation.
  void Boot(const std::string& content = kFixture) {
    t = std::make_unique<TestEngine>(content, StandIns);
    state::Carga::niveles = 7;  // left by a run of another game
    (*t)->Boot(std::string("penal"));
    t->Frames(1, kDt);
  }
  // Finds inactive objects too, which the checks on hidden volumes and icons depend on. A wrong
  // name fails the test but does not stop it: the unset object is still returned.
  GameObject Obj(const std::string& name) {
    GameObject g = AnyObject(t->engine(), name);
    EXPECT_TRUE(g.IsSet()) << name;
    return g;
  }
  // Delivers an entry straight to the ball's object, so neither the ball nor the volume has to be
  // moved. No exit follows.
  void Enter(const std::string& volume) { (*t)->DispatchTrigger(Obj("Pelota").id(), Obj(volume).Get<BoxCollider>(), true); }
  void Goal() { Enter("Arco"); }
  void Out() { Enter("Fuera"); }
  // Past the second after a goal or an out.
  void AfterResult() { t->Frames(kSecond + 1, kDt); }
  // 181 frames: one more than three seconds, so that rounding in the summed frame times cannot
  // leave the wait just short.
  void AfterPresentation() { t->Frames(3 * kSecond + 1, kDt); }
  // Checks p0 to p11 and returns those switched on, in ascending order. Comparing with a
  // one-element list therefore also proves that the other eleven are hidden.
  std::vector<int> ShownStages() {
    std::vector<int> out;
    for (int k = 0; k < 12; ++k)
      if (Obj("p" + std::to_string(k)).activeSelf()) out.push_back(k);
    return out;
  }
  Color Carrier(int i) { return Obj("Color" + std::to_string(i)).Get<MeshRenderer>().material().color; }
  // A carrier shows its stage's colour made bright, so no stage gives dark balloons.
  static Color Shown(Color stage) { return mathf::Brightened(stage); }
  // The count runs from boot and never goes down, so tests compare it with a running total or with
  // a value read earlier.
  int Shots(const std::string& object, const std::string& clip) {
    int n = 0;
    for (auto& s : Obj(object).Get<AudioSource>().oneShots()) n += s.clip == clip;
    return n;
  }
  std::string Label(const std::string& name) { return Obj(name).Get<Text>().text; }
  bool FollowOn() { return Obj("Main Camera").Get<FollowStandIn>().enabled(); }
  // Gives the clips queued on p0, in order, from trace position `from` onward. Take that position
  // from TraceSize before the action, or 0 to include the start of the scene.
  std::vector<std::string> QueuedOnP0Since(std::size_t from) {
    std::vector<std::string> out;
    const auto& kept = (*t)->trace().kept();
    for (std::size_t e = from; e < kept.size(); ++e)
      if (kept[e]["ev"] == "anim" && kept[e]["object"] == "p0" && kept[e]["how"] == "queue") out.push_back(kept[e]["clip"]);
    return out;
  }
  std::size_t TraceSize() { return (*t)->trace().kept().size(); }

  std::unique_ptr<TestEngine> t;
};

TEST_F(MatchTest, StartPresentsStageZeroThenTheWhistleHandsOverToTheFollowCamera) {
  Boot();
  EXPECT_EQ(state::Carga::niveles, 0);
  EXPECT_EQ(ShownStages(), std::vector<int>{0});
  EXPECT_EQ(QueuedOnP0Since(0), (std::vector<std::string>{"a", "d", "e", "c"}));
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(Carrier(i), Shown(kStages[0].color)) << i;
    EXPECT_EQ(Obj("Color" + std::to_string(i)).Get<MeshRenderer>().material().shader, "Bumped Specular");
  }
  Transform cam = Obj("Main Camera").transform();
  EXPECT_EQ(cam.position(), Vec3(80.5f, 1.5f, 154));
  EXPECT_EQ(cam.rotation(), Quat(1, 0, 0, 0));
  EXPECT_FALSE(FollowOn());
  EXPECT_TRUE(Obj("Presentacion").activeSelf());
  EXPECT_EQ(Obj("Pelota").transform().position(), Obj("InicioPelota").transform().position());
  EXPECT_EQ(Label("Quedan"), "quedan");  // the scene's text until the first out
  EXPECT_EQ(Label("Nivel"), "nivel");

  // With the frame run in Boot this makes 179, just short of three seconds; the next two bring it
  // to 181, past the whistle.
  t->Frames(3 * kSecond - 2, kDt);
  EXPECT_FALSE(FollowOn());
  t->Frames(2, kDt);
  EXPECT_TRUE(FollowOn());
  EXPECT_FALSE(Obj("Presentacion").activeSelf());
  EXPECT_EQ(Shots("Partido", "silbato"), 1);  // the two presentations begun on start end in one whistle
  EXPECT_TRUE((*t)->reports().empty());
}

TEST_F(MatchTest, GoalsCycleThroughTheTwelveStagesAndLeaveTheBallsAlone) {
  Boot();
  AfterPresentation();
  for (int goal = 1; goal <= 13; ++goal) {
    SCOPED_TRACE("goal " + std::to_string(goal));
    // Goal 11 leads to stage 11, goal 12 wraps to stage 0 and goal 13 to stage 1. The goal count
    // itself does not wrap: it reaches 13.
    const StageRow& next = kStages[goal % 12];
    const std::size_t traceBefore = TraceSize();
    const int whistles = Shots("Partido", "silbato");
    Goal();
    EXPECT_EQ(state::Carga::niveles, goal);
    EXPECT_EQ(Label("Nivel"), std::to_string(goal));
    EXPECT_FALSE(Obj("Arco").activeSelf());
    EXPECT_EQ(Shots("Pelota", "gool"), goal);
    AfterResult();
    EXPECT_EQ(Shots("Pelota", "musica"), goal);
    EXPECT_TRUE(Obj("Arco").activeSelf());
    EXPECT_EQ(ShownStages(), std::vector<int>{next.k});
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(Carrier(i), Shown(next.color));
    // Stage zero comes round once in this loop, at goal 12, and queues the same number of clips as
    // at the start.
    EXPECT_EQ(QueuedOnP0Since(traceBefore).size(), next.k == 0 ? 4u : 0u);
    // Three presentations were begun in that frame; they end together, with one whistle.
    t->Frames(3 * kSecond - 2, kDt);
    // 61 + 178 = 239 frames after the goal there is no new whistle; the 240th, four seconds after
    // it, brings one.
    EXPECT_EQ(Shots("Partido", "silbato"), whistles);
    t->Frames(1, kDt);
    EXPECT_EQ(Shots("Partido", "silbato"), whistles + 1);
    EXPECT_EQ(Obj("Partido").Get<Color_pelotas>().fuera, 0);
    EXPECT_EQ(Label("Quedan"), "quedan");
    EXPECT_TRUE(Obj("pelota1").activeSelf());
  }
  // One clone for each goal, none from the start or the presentations.
  EXPECT_EQ(static_cast<int>(t->Events("clone").size()), 13);
  EXPECT_TRUE((*t)->reports().empty());
}

TEST_F(MatchTest, OutsCostTheBallsAndTheFifthEndsInGameOverShowingTheGoals) {
  Boot();
  AfterPresentation();
  for (int goal = 0; goal < 2; ++goal) {
    Goal();
    AfterResult();
    AfterPresentation();
  }
  ASSERT_EQ(ShownStages(), std::vector<int>{2});
  const char* labels[] = {"4", "3", "2", "1", "0"};
  for (int out = 1; out <= 5; ++out) {
    SCOPED_TRACE("out " + std::to_string(out));
    const int whistles = Shots("Partido", "silbato");
    Out();
    EXPECT_FALSE(Obj("Fuera").activeSelf());
    EXPECT_EQ(Shots("Pelota", "fuera"), out);
    t->Frames(kSecond - 1, kDt);
    // 59 frames in, the out is still pending and the label shows the previous count. For the third
    // out that is labels[1], "3"; two frames later it is labels[2], "2".
    EXPECT_EQ(Label("Quedan"), out == 1 ? "quedan" : labels[out - 2]);
    t->Frames(2, kDt);
    EXPECT_EQ(Label("Quedan"), labels[out - 1]);
    EXPECT_TRUE(Obj("Fuera").activeSelf());
    EXPECT_TRUE(Obj("PelotaPerdida").activeSelf());
    // Icons go out from the lowest number: after the second out pelota1 and pelota2 are off and 3
    // to 5 still on.
    for (int icon = 1; icon <= 5; ++icon) EXPECT_EQ(Obj("pelota" + std::to_string(icon)).activeSelf(), icon > out);
    EXPECT_EQ(ShownStages(), std::vector<int>{2});  // an out repeats the stage and its colour
    EXPECT_EQ(Carrier(1), Shown(kStages[2].color));
    EXPECT_EQ(Shots("Partido", "termina"), out == 5 ? 1 : 0);
    if (out == 5) break;
    // 61 + 120 = 181 frames after the out the notice is gone; the whistle is checked a second
    // later, when the presentation has ended too.
    t->Frames(2 * kSecond, kDt);
    EXPECT_FALSE(Obj("PelotaPerdida").activeSelf());
    t->Frames(kSecond, kDt);
    EXPECT_EQ(Shots("Partido", "silbato"), whistles + 1);
  }
  // Lost: a goal and another out in the 2.8 s still run; only the goal counts anything.
  Goal();
  AfterResult();
  Out();
  t->Frames(kSecond + 1, kDt);
  EXPECT_EQ(Shots("Partido", "termina"), 1);
  EXPECT_EQ(Label("Quedan"), "0");
  // 2.8 s is 168 frames, of which 1 + 122 have passed by now, so about 45 should be left. The
  // limit of 400 only ends the wait if the scene never changes.
  const int left = t->FramesUntil([&] { return (*t)->sceneName() == "GameOver"; }, 400, kDt);
  // 2.8 s after the fifth out was counted: a frame, the goal's and the out's seconds, and these.
  EXPECT_NEAR((1 + 2 * (kSecond + 1) + left) * kDt, 2.8f, 1.5f * kDt);
  // Two goals before the outs and the one scored after the match was lost.
  EXPECT_EQ(state::Carga::niveles, 3);
  t->Frames(kSecond, kDt);
  // The boot scene and GameOver. The extra second before this check gives a second load time to
  // show up.
  EXPECT_EQ(t->Events("scene").size(), 2u);  // loaded once
  EXPECT_TRUE((*t)->reports().empty());
}

// A goal and an out of the same kick: the first one counts, the second is ignored for the
// second in which the first is pending; afterwards both count again.
TEST_F(MatchTest, AGoalAndAnOutInTheSameSecondCountOnce) {
  const struct {
    const char* first;
    const char* second;
    int goals, outs;
  } cases[] = {{"Arco", "Fuera", 1, 0}, {"Fuera", "Arco", 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " then " + c.second);
    Boot();
    AfterPresentation();
    Enter(c.first);
    t->Frames(kSecond / 2, kDt);
    Enter(c.second);
    // 30 + 61 = 91 frames after the first entry and 61 after the second, so had the second been
    // counted, its result would already show here.
    AfterResult();
    EXPECT_EQ(state::Carga::niveles, c.goals);
    EXPECT_EQ(Obj("Partido").Get<Color_pelotas>().fuera, c.outs);
    EXPECT_EQ(Shots("Pelota", "gool") + Shots("Pelota", "fuera"), 1);
    EXPECT_EQ(t->Events("clone").size(), static_cast<std::size_t>(c.goals));
    EXPECT_TRUE(Obj("Fuera").activeSelf());
    EXPECT_TRUE(Obj("Arco").activeSelf());
    // Whichever came first, the totals now meet at one goal and one out.
    Enter(c.second);
    AfterResult();
    EXPECT_EQ(state::Carga::niveles, 1);
    EXPECT_EQ(Obj("Partido").Get<Color_pelotas>().fuera, 1);
    EXPECT_TRUE((*t)->reports().empty());
  }
}

TEST_F(MatchTest, TheVehicleKnocksTheBallAndOtherTagsDoNothing) {
  Boot();
  const std::size_t traceBefore = TraceSize();
  Enter("tractor_poly");
  EXPECT_EQ(Shots("Pelota", "golpe"), 1);
  Enter("Otro");
  // Also keeps the check inside the opening presentation: at 62 frames its end, which switches
  // objects off, has not yet come, so an "active" event in the trace could only stem from the two
  // entries.
  AfterResult();
  // Counts sounds of any clip, so a goal or out sound from the untagged volume would fail here as
  // well.
  EXPECT_EQ(Obj("Pelota").Get<AudioSource>().oneShots().size(), 1u);
  EXPECT_EQ(state::Carga::niveles, 0);
  EXPECT_EQ(Obj("Partido").Get<Color_pelotas>().fuera, 0);
  for (std::size_t e = traceBefore; e < TraceSize(); ++e)
    EXPECT_NE((*t)->trace().kept()[e]["ev"], "active") << (*t)->trace().kept()[e].dump();
}

TEST_F(MatchTest, AResetPutsBallAndVehicleOnTheirMarkersAndKeepsTheSpin) {
  Boot();
  AfterPresentation();
  GameObject ball = Obj("Pelota");
  ball.transform().SetPosition(Vec3(90, 0.75, 175));
  ball.Get<Rigidbody>().SetVelocity(Vec3(3, 0, 4));
  ball.Get<Rigidbody>().SetAngularVelocity(Vec3(0, 0, 5));
  // Ball and vehicle are moved off their markers first; otherwise the position checks below would
  // pass without any reset.
  Obj("tractor_poly").transform().SetPosition(Vec3(95, 0.5, 170));
  const int resets = Obj("tractor_poly").Get<StuckStandIn>().resets;
  Out();
  AfterResult();
  EXPECT_EQ(ball.transform().position(), Obj("InicioPelota").transform().position());
  // For unit quaternions a dot product of 1 means the same rotation; the tolerance absorbs
  // rounding.
  EXPECT_NEAR(glm::dot(ball.transform().rotation(), Obj("InicioPelota").transform().rotation()), 1.0f, 1e-5f);
  EXPECT_EQ(ball.Get<Rigidbody>().velocity(), Vec3(0));
  EXPECT_EQ(ball.Get<Rigidbody>().angularVelocity(), Vec3(0, 0, 5));
  EXPECT_EQ(Obj("tractor_poly").transform().position(), Obj("InicioTractor").transform().position());
  EXPECT_EQ(Obj("tractor_poly").Get<StuckStandIn>().resets, resets + 1);
  EXPECT_FALSE(FollowOn());  // a new presentation began
}

// The fixture with one change, in a temporary copy.
class Variant {
 public:
  // Copies the whole fixture, lets `edit` change the parsed scene and writes it back. The output
  // stream is a temporary that closes at the end of its statement, so the file is complete before
  // a test boots from dir().
  explicit Variant(const std::function<void(nlohmann::json&)>& edit) {
    std::filesystem::copy(kFixture, content.dir(), std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    const std::string path = content.dir() + "/scenes/penal.json";
    nlohmann::json scene = nlohmann::json::parse(std::ifstream(path));
    edit(scene);
    std::ofstream(path) << scene.dump(1);
  }
  const std::string& dir() const { return content.dir(); }

 private:
  TempContent content{{}};
};

// Returns a reference into the list given, so an edit changes the scene itself. It does not
// descend into children. Throwing on an unknown name keeps a renamed object from leaving the
// fixture unedited and the test meaningless.
nlohmann::json& Named(nlohmann::json& objects, const std::string& name) {
  for (auto& o : objects)
    if (o["name"] == name) return o;
  throw std::runtime_error("no object " + name);
}

nlohmann::json& ComponentOf(nlohmann::json& object, const std::string& type) {
  for (auto& c : object["components"])
    if (c["type"] == type) return c;
  throw std::runtime_error("no component " + type);
}

TEST_F(MatchTest, MissingSceneReferencesStopTheirStep) {
  {
    SCOPED_TRACE("no celebration: the goal only sounds, and the ball can score again at once");
    Variant v([](nlohmann::json& s) { ComponentOf(Named(s["objects"], "Pelota"), "Pelota_colision")["par"] = nullptr; });
    Boot(v.dir());
    AfterPresentation();
    Goal();
    // With a celebration set, this second entry would be ignored as pending; here it sounds again
    // and adds a second report.
    Goal();
    EXPECT_EQ(Shots("Pelota", "gool"), 2);
    EXPECT_EQ(state::Carga::niveles, 0);
    EXPECT_TRUE(Obj("Arco").activeSelf());
    AfterResult();
    EXPECT_EQ(ShownStages(), std::vector<int>{0});
    ASSERT_EQ((*t)->reports().size(), 2u);
    EXPECT_EQ((*t)->reports()[0].handler, "OnTriggerEnter");
    t->ExpectReports({"Pelota_colision.OnTriggerEnter on 'Pelota'"});
  }
  {
    SCOPED_TRACE("two colour carriers: the presentation stops after colouring them");
    // Removes the third child, as the index counts from zero.
    Variant v([](nlohmann::json& s) { Named(s["objects"], "Presentacion")["children"].erase(2); });
    Boot(v.dir());
    EXPECT_EQ(Carrier(1), Shown(kStages[0].color));
    EXPECT_TRUE(FollowOn());
    // The scene's own camera position: the presentation stopped before moving it to (80.5, 1.5,
    // 154).
    EXPECT_EQ(Obj("Main Camera").transform().position(), Vec3(100, 5, 150));
    AfterPresentation();
    EXPECT_EQ(Shots("Partido", "silbato"), 0);
    EXPECT_FALSE((*t)->reports().empty());
    for (auto& r : (*t)->reports()) EXPECT_NE(r.what.find("colores"), std::string::npos) << r.what;
    t->ExpectReports({"tagged \"colores\""});
  }
  {
    SCOPED_TRACE("no vehicle: the ball goes back, the presentation does not begin");
    Variant v([](nlohmann::json& s) { ComponentOf(Named(s["objects"], "Pelota"), "Pelota_colision")["Script_tractor"] = nullptr; });
    Boot(v.dir());
    AfterPresentation();
    Obj("Pelota").transform().SetPosition(Vec3(90, 0.75, 175));
    Out();
    AfterResult();
    EXPECT_EQ(Obj("Pelota").transform().position(), Obj("InicioPelota").transform().position());
    EXPECT_TRUE(FollowOn());  // no presentation ever began
    // The volume is switched off when the out is entered and back on late in the sequence, a point
    // this run does not reach.
    EXPECT_FALSE(Obj("Fuera").activeSelf());  // the out sequence stopped in its reset
    ASSERT_FALSE((*t)->reports().empty());
    // The last report is the one from the out; the start of the match had already reported the
    // same null vehicle.
    EXPECT_EQ((*t)->reports().back().handler, "Fuera");
    t->ExpectReports({"Pelota_colision.Fuera on 'Pelota'", "Color_pelotas.Start on 'Partido'"});
  }
}

TEST_F(MatchTest, AVehicleWithoutItsResetIsALoadError) {
  // Unlike the null reference above, which is reported while the match runs, a reference to an
  // object lacking the component makes Boot throw.
  Variant v([](nlohmann::json& s) { ComponentOf(Named(s["objects"], "Pelota"), "Pelota_colision")["Script_tractor"] = "Otro"; });
  TestEngine engine(v.dir(), StandIns);
  try {
    engine->Boot(std::string("penal"));
    FAIL() << "loaded";
  } catch (const ContentError& e) {
    // The message has to name both the scene file and the field, so that whoever edits the content
    // can find the entry.
    EXPECT_NE(std::string(e.what()).find("penal.json"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("Script_tractor names an object without RestartWhenStuck"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace pradera::match_test
