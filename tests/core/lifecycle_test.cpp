// Lifecycle points, frame order, activity and removal on a small fixture scene.
#include <gtest/gtest.h>

#include "engine/core/device_view.h"
#include "engine/core/input_state.h"
#include "platform/game.h"
#include "platform/schema.h"
#include "platform/ui.h"
#include "support/objects.h"
#include "support/test_engine.h"

namespace pradera::lifecycle_test {
namespace {

// Checks when the engine calls component handlers by having Probe components write "label.Handler"
// lines to one shared log. A test boots a scene, runs a number of frames, and compares the lines
// of one label with the expected sequence. Some tests also read the engine's recorded events, or
// keep a handle to see when it goes unset. The log is global and outlives each engine, so it has
// to be cleared before a new run is measured.
std::vector<std::string> g_log;

class Probe : public Component {
 public:
  std::string label = "p";
  Template spawn;
  bool spawnInUpdate = false;
  // The field names are the keys a scene may set on a Probe; Ping is registered as a method so
  // that a button's onClick can call it.
  static void Describe(Schema<Probe>& s) {
    s.Field("label", &Probe::label).Field("spawn", &Probe::spawn).Field("spawnInUpdate", &Probe::spawnInUpdate);
    s.Method("Ping", &Probe::Ping);
  }
  void Awake() override { g_log.push_back(label + ".Awake"); }
  void OnEnable() override { g_log.push_back(label + ".OnEnable"); }
  void Start() override { g_log.push_back(label + ".Start"); }
  void Update() override {
    g_log.push_back(label + ".Update");
    if (spawnInUpdate) {
      // Cleared before the clone is made, so later updates make no more and the test can expect
      // exactly one "clone" event.
      spawnInUpdate = false;
      game().Clone(spawn, Vec3(1, 2, 3), Quat(1, 0, 0, 0));
    }
  }
  void LateUpdate() override { g_log.push_back(label + ".LateUpdate"); }
  void Ping() { g_log.push_back(label + ".Ping"); }
};

void Register(ClassRegistry& r) { r.Add<Probe>("Probe"); }

// Three starting states: a is live and clones templates/child.json in its first update, b is on a
// shown object but disabled, and h is enabled on an inactive object.
const char* kScene = R"({"objects": [
  {"name": "A", "components": [{"type": "Probe", "label": "a", "spawn": "child", "spawnInUpdate": true}]},
  {"name": "B", "components": [{"type": "Probe", "label": "b", "enabled": false}]},
  {"name": "Hidden", "active": false, "components": [{"type": "Probe", "label": "h"}]}
]})";

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log.clear(); }
  testing::TempContent content{{{"build.json", R"({"scenes": ["s"]})"},
                                {"scenes/s.json", kScene},
                                {"templates/child.json", R"({"object": {"name": "C", "components": [{"type": "Probe", "label": "c"}]}})"}}};
};

// Keeps the lines that begin with the prefix, in log order: rfind with position 0 can match only
// at the start. Callers include the dot, so "a." takes "a.Update" and leaves "b.Awake".
std::vector<std::string> Filter(const std::string& prefix) {
  std::vector<std::string> out;
  for (auto& l : g_log)
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  return out;
}

TEST_F(LifecycleTest, PointsComeInFrameOrderAndDisabledComponentsGetNoFrameCalls) {
  testing::TestEngine t(content.dir(), Register);
  t->Boot(0);
  t.Frames(2);
  // Over two frames Awake, OnEnable and Start come once, while Update and LateUpdate come as a
  // pair in each frame.
  EXPECT_EQ(Filter("a."), (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.Update",
                                                    "a.LateUpdate"}));
  // Created disabled: awake, but no enable, start or frame calls.
  EXPECT_EQ(Filter("b."), (std::vector<std::string>{"b.Awake"}));
  EXPECT_TRUE(Filter("h.").empty());
}

// A press in a scene's very first frame, from the window (which clicks as it polls) or from a
// script, finds the scene started: a switch there once ran before the chasers took their aim.
class ClickOnPoll : public InputDevice {
 public:
  // Clicks during the poll itself rather than queueing a press. It does so on every poll, so the
  // test runs a single frame to get a single Ping.
  void Poll(DeviceView& scene, InputState&) override {
    scene.ForEach<Button>([](SceneObject&, Button& b) { b.Click(); });
  }
};

TEST(FirstFrame, StartsComeBeforeAnyPress) {
  testing::TempContent content{{{"build.json", R"({"scenes": ["s"]})"},
                                {"scenes/s.json", R"({"objects": [
      {"name": "Go", "components": [{"type": "UiRect"}, {"type": "Button", "onClick": [{"target": "A", "component": "Probe", "method": "Ping"}]}]},
      {"name": "A", "components": [{"type": "Probe", "label": "a"}]}]})"}}};
  // Both routes must give the same order, so the same scene runs once with the polling device and
  // once with a queued press.
  for (bool window : {true, false}) {
    g_log.clear();
    testing::TestEngine t(content.dir(), Register);
    ClickOnPoll clicks;
    if (window) t->SetDevices({.input = &clicks});
    t->Boot(0);
    if (!window) t->input().presses.push_back("Go");
    t.Frames(1);
    // Ping's place between Start and Update is the point: input is handled after the starts and
    // before the updates.
    EXPECT_EQ(Filter("a."), (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Ping", "a.Update", "a.LateUpdate"}))
        << (window ? "window" : "script");
  }
}

TEST_F(LifecycleTest, CloneMadeDuringUpdateStartsOnTheNextFrame) {
  testing::TestEngine t(content.dir(), Register);
  t->Boot(0);
  t.Frames(1);
  // Awake and enable at once, inside the clone call; no start or update in the frame it was made.
  EXPECT_EQ(Filter("c."), (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "c.Start"), 0);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "c.Update"), 0);
  // The clone's first full frame: exactly one Start and one Update, though it was made a frame
  // earlier.
  t.Frames(1);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "c.Start"), 1);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "c.Update"), 1);
  auto clones = t.Events("clone");
  ASSERT_EQ(clones.size(), 1u);
  EXPECT_EQ(clones[0]["object"], "C");
  EXPECT_EQ(t.Object("C").transform().position(), Vec3(1, 2, 3));
}

TEST_F(LifecycleTest, ShowingAHiddenObjectAwakensItOnceAndEnablesItEachTime) {
  testing::TestEngine t(content.dir(), Register);
  t->Boot(0);
  t.Frames(1);
  GameObject hidden = testing::AnyObject(t.engine(), "Hidden");
  // No frame runs between these calls and the check below, so Awake and OnEnable must happen
  // inside SetActive. Hiding and showing again repeats OnEnable but not Awake.
  hidden.SetActive(true);
  hidden.SetActive(false);
  hidden.SetActive(true);
  EXPECT_EQ(Filter("h."), (std::vector<std::string>{"h.Awake", "h.OnEnable", "h.OnEnable"}));
  t.Frames(1);
  // Shown twice before the frame, yet started once.
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "h.Start"), 1);
  auto active = t.Events("active");
  // One event for each of the three SetActive calls, hiding included.
  ASSERT_EQ(active.size(), 3u);
  EXPECT_EQ(active[0]["object"], "Hidden");
}

TEST_F(LifecycleTest, EnablingAComponentLaterStartsIt) {
  testing::TestEngine t(content.dir(), Register);
  t->Boot(0);
  t.Frames(1);
  t.Object("B").Get<Probe>().SetEnabled(true);
  t.Frames(1);
  // Awake is left from the load and is not repeated; enabling adds OnEnable, and the next frame
  // brings Start and the frame calls.
  EXPECT_EQ(Filter("b."), (std::vector<std::string>{"b.Awake", "b.OnEnable", "b.Start", "b.Update", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, RemovedObjectIsSkippedThenFreedAndItsHandlesGoUnset) {
  testing::TestEngine t(content.dir(), Register);
  t->Boot(0);
  t.Frames(1);
  GameObject a = t.Object("A");
  t->Remove(a);
  t->Remove(a);  // twice does nothing
  EXPECT_TRUE(a.IsSet()) << "freed only at the end of the frame";
  EXPECT_FALSE(t->Find("A").IsSet()) << "look-ups skip removed objects at once";
  // Drops the lines of the first frame, so any "a." line found below was written after the
  // removal.
  g_log.clear();
  t.Frames(1);
  EXPECT_FALSE(a.IsSet());
  EXPECT_TRUE(Filter("a.").empty());
  // Remove was called twice, but the object is reported once.
  EXPECT_EQ(t.Events("removed").size(), 1u);
  // Using an unset handle throws; it does not quietly return an empty name.
  EXPECT_THROW(a.name(), MissingReference);
}

TEST_F(LifecycleTest, ASceneLoadUnsetsEveryHandleOfTheOldScene) {
  testing::TestEngine t(content.dir(), Register);
  t->Boot(0);
  t.Frames(1);
  GameObject a = t.Object("A");
  t->LoadScene(0);
  EXPECT_TRUE(a.IsSet()) << "the old scene lasts until the end of the frame";
  // A handle belongs to one object, not to its name: a goes unset although the reloaded scene has
  // an A of its own.
  t.Frames(1);
  EXPECT_FALSE(a.IsSet());
  EXPECT_TRUE(t->Find("A").IsSet()) << "a fresh A in the reloaded scene";
  t.Frames(1);  // the new scene is announced on its first frame
  auto scenes = t.Events("scene");
  // One event for the boot and one for the reload.
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scenes[1]["name"], "s");
}

}  // namespace
}  // namespace pradera::lifecycle_test
