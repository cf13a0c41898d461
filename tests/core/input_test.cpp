// Taps, button presses and what survives a scene load.
#include <gtest/gtest.h>

#include "platform/physics.h"
#include "platform/schema.h"
#include "support/objects.h"
#include "support/test_engine.h"

namespace pradera::input_test {
namespace {

// Feeds names into the engine's input lists, runs frames and counts which handlers they reach.
// Tappable components in small JSON scenes raise the four counters, either by a tap release or
// through the method names in a Button's entries. Input has to be queued before the frame that is
// to consume it, and the counts are read after that frame. The counters are globals that outlive
// an engine, so the tests zero them before counting; presses that reach no button are checked
// through "script" events instead.
int g_taps = 0, g_clicks = 0, g_presses = 0, g_releases = 0;

class Tappable : public Component {
 public:
  // A button entry in the scene JSON finds its handler by these strings, so "Click", "Down" and
  // "Up" must stay equal to the "method" values in the scenes below.
  static void Describe(Schema<Tappable>& s) {
    s.Method("Click", &Tappable::Click).Method("Down", &Tappable::Down).Method("Up", &Tappable::Up);
  }
  void OnTapRelease() override { ++g_taps; }
  void Click() { ++g_clicks; }
  void Down() { ++g_presses; }
  void Up() { ++g_releases; }
};

void Register(ClassRegistry& r) { r.Add<Tappable>("Tappable"); }

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_taps = g_clicks = g_presses = g_releases = 0;
    t->Boot(0);
    // One frame runs before a test queues anything, so the tests act on a scene that is past its
    // first frame.
    t.Frames(1);
  }
  // Queues the name and runs the frame that handles it, so g_taps can be read as soon as this
  // returns.
  void Tap(const std::string& name) {
    t->input().taps.push_back(name);
    t.Frames(1);
  }
  // Two buttons share the name Go: one is shown, the other sits in the inactive Panel and is
  // reached by the path "Panel/Go". Both call Click, so a press that wrongly reached both would
  // count 2.
  testing::TempContent content{{{"build.json", R"({"scenes": ["s"]})"},
                                {"scenes/s.json", R"({"objects": [
      {"name": "Box", "components": [{"type": "BoxCollider"}, {"type": "Tappable"}]},
      {"name": "NoCollider", "components": [{"type": "Tappable"}]},
      {"name": "Off", "components": [{"type": "BoxCollider", "enabled": false}, {"type": "Tappable"}]},
      {"name": "Hidden", "active": false, "components": [{"type": "BoxCollider"}, {"type": "Tappable"}]},
      {"name": "Go", "components": [{"type": "Tappable"}, {"type": "UiRect"},
         {"type": "Button", "onClick": [{"target": "Go", "component": "Tappable", "method": "Click"}],
          "onPress": [{"target": "Go", "component": "Tappable", "method": "Down"}],
          "onRelease": [{"target": "Go", "component": "Tappable", "method": "Up"}]}]},
      {"name": "Panel", "active": false, "children": [{"name": "Go", "components": [{"type": "Tappable"}, {"type": "UiRect"},
         {"type": "Button", "onClick": [{"target": "Panel/Go", "component": "Tappable", "method": "Click"}]}]}]}]})"}}};
  // Must stay below content: members are built in order of declaration, and this one reads
  // content.dir(). Destruction runs the other way, so the files outlast the engine.
  testing::TestEngine t{content.dir(), Register};
};

TEST_F(InputTest, TapsReachOnlyShownObjectsWithASwitchedOnCollider) {
  // Each name misses for its own reason: no collider, a disabled collider, an inactive object, and
  // no such object at all.
  for (const char* name : {"NoCollider", "Off", "Hidden", "Nobody"}) Tap(name);
  EXPECT_EQ(g_taps, 0);
  Tap("Box");
  EXPECT_EQ(g_taps, 1);
  // Switching the collider off after a tap has worked shows that its present state counts, not the
  // one it was loaded with.
  t.Object("Box").Get<BoxCollider>().SetEnabled(false);
  Tap("Box");
  EXPECT_EQ(g_taps, 1);
}

TEST_F(InputTest, PressesClickTheShownButtonOfThatNameAndHeldButtonsReportBothEdges) {
  t->input().presses.push_back("Go");
  t.Frames(1);
  EXPECT_EQ(g_clicks, 1) << "only the shown Go, not the one in the hidden panel";
  t->input().buttonDowns.push_back("Go");
  // Three frames pass between the down and the up, yet g_presses must end at 1: a held button
  // reports its edge, not every frame.
  t.Frames(3);
  t->input().buttonUps.push_back("Go");
  t.Frames(1);
  EXPECT_EQ(g_presses, 1);
  EXPECT_EQ(g_releases, 1);
  t->input().presses.push_back("Nothing");
  t.Frames(1);
  // The single event also means that the press, down and up sent to Go earlier left none.
  ASSERT_EQ(t.Events("script").size(), 1u) << "a press that finds no button is reported";
}

// A scripted press lands where a finger would: on a button no panel and no other button covers.
TEST(ScriptPressTest, ReachesOnlyWhatAFingerCan) {
  struct Case {
    const char* what;
    const char* scene;  // objects after the pressed "Go" (20 mm wide at the centre)
    bool clicks;
  };
  // Go spans -10 to 10 mm. The 30 mm button spans -15 to 15 and covers it wholly, while the 20 mm
  // one shifted by 10 spans 0 to 20 and leaves the left half free. The 60 mm panel covers Go too,
  // but does not block because it falls short of the screen.
  const Case cases[] = {
      {"alone", "", true},
      {"under a screen-filling panel", R"({"name": "Pause", "components": [{"type": "UiRect", "size": [0, 0]}, {"type": "Image"}]})", false},
      {"under a hidden panel", R"({"name": "Pause", "active": false, "components": [{"type": "UiRect", "size": [0, 0]}, {"type": "Image"}]})", true},
      {"under a panel with its image off", R"({"name": "Pause", "components": [{"type": "UiRect", "size": [0, 0]}, {"type": "Image", "enabled": false}]})", true},
      {"under a panel short of the screen", R"({"name": "Pause", "components": [{"type": "UiRect", "size": [60, 60]}, {"type": "Image"}]})", true},
      {"wholly under a bigger button", R"({"name": "Big", "components": [{"type": "UiRect", "size": [30, 30]}, {"type": "Button"}]})", false},
      {"half under another button", R"({"name": "Half", "components": [{"type": "UiRect", "size": [20, 20], "offset": [10, 0]}, {"type": "Button"}]})", true},
      {"under a button that takes no touch", R"({"name": "Big", "components": [{"type": "UiRect", "size": [30, 30]}, {"type": "Button", "interactable": false}]})", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_clicks = 0;
    std::string objects = R"({"name": "Go", "components": [{"type": "Tappable"}, {"type": "UiRect"},
        {"type": "Button", "onClick": [{"target": "Go", "component": "Tappable", "method": "Click"}],
         "onPress": [{"target": "Go", "component": "Tappable", "method": "Down"}]}]})";
    // The comma goes in only with a second object; a trailing one would make the array invalid
    // JSON.
    if (*c.scene) objects += std::string(",") + c.scene;
    testing::TempContent content{{{"build.json", R"({"scenes": ["s"]})"}, {"scenes/s.json", R"({"objects": [)" + objects + "]}"}}};
    testing::TestEngine t{content.dir(), Register};
    t->Boot(0);
    t.Frames(1);
    g_presses = 0;
    t->input().presses.push_back("Go");
    t->input().buttonDowns.push_back("Go");
    t.Frames(1);
    EXPECT_EQ(g_clicks, c.clicks ? 1 : 0);
    EXPECT_EQ(g_presses, c.clicks ? 1 : 0) << "a held press hit-tests as a click does";
    // Two reports when blocked: one for the click, one for the held press.
    EXPECT_EQ(t.Events("script").size(), c.clicks ? 0u : 2u) << "a press that reaches nothing is reported";
  }
}

TEST_F(InputTest, TimeScaleAndAudioPauseSurviveASceneLoad) {
  t->SetTimeScale(0);
  t->SetAudioPaused(true);
  t->LoadScene(0);
  // The load takes effect at the end of the first frame; the second is the new scene's own first
  // frame.
  t.Frames(2);
  EXPECT_EQ(t->timeScale(), 0);
  EXPECT_TRUE(t->audioPaused());
  EXPECT_EQ(t->deltaTime(), 0) << "frame time is 0 while frozen";
  // The one event comes from SetTimeScale above; the load must not add another.
  EXPECT_EQ(t.Events("timescale").size(), 1u);
}

// Keys and scripts hold the drive controls; a control whose on-screen pedal is hidden drives
// nothing, as no finger could press it (the vehicle waits under the opening screen).
TEST(DriveControls, HoldOnlyWhereTheirPedalIsShownOrTheSceneHasNone) {
  testing::TempContent content{{{"build.json", R"({"scenes": ["s"]})"},
                                {"scenes/s.json", R"({"objects": [
      {"name": "controles", "active": false, "children": [{"name": "forward", "components": [{"type": "Button"}]}]},
      {"name": "left", "components": [{"type": "Button"}]}]})"}}};
  testing::TestEngine t{content.dir()};
  t->Boot(0);
  t.Frames(1);
  // No frame runs after this, so ControlHeld has to work out its answer when asked.
  t->input().controls = {"forward", "left", "back"};
  const struct {
    const char* control;
    // forward has a pedal under a hidden parent, left has a shown one, back has none in the scene
    // and so counts as held, and right is not being held at all.
    bool held;
  } hidden[] = {{"forward", false}, {"left", true}, {"back", true}, {"right", false}};
  for (const auto& c : hidden) EXPECT_EQ(t->ControlHeld(c.control), c.held) << c.control;
  testing::AnyObject(t.engine(), "controles").SetActive(true);
  EXPECT_TRUE(t->ControlHeld("forward")) << "once the pedals are shown";
}

}  // namespace
}  // namespace pradera::input_test
