// A parents' gate opens for two hands held on it for its hold and for nothing a child does:
// a tap, quick repeated touches, one finger held however long, or two lifted too soon.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/input_state.h"
#include "platform/schema.h"
#include "platform/ui.h"
#include "support/test_engine.h"

namespace pradera::gate_test {
namespace {

// Counts clicks that got through. The scene's onClick entries name these methods as text, so the
// names given in Describe must match them.
class Opened : public Component {
 public:
  int doors = 0, quits = 0;
  static void Describe(Schema<Opened>& s) { s.Method("Abrir", &Opened::Abrir).Method("Salir", &Opened::Salir); }
  void Abrir() { ++doors; }
  void Salir() { ++quits; }
};

// Built on the first call and shared by the tests below. Puerta is marked as a gate in the scene;
// Salir is not, so for Salir the platform decides.
const testing::TempContent& Content() {
  static const testing::TempContent content{{
      {"build.json", R"({"scenes": ["s"]})"},
      {"scenes/s.json", R"({"objects": [
        {"name": "Opened", "components": [{"type": "Opened"}]},
        {"name": "Puerta", "components": [{"type": "UiRect", "anchor": [0, 0], "pivot": [0, 0], "size": [20, 20]},
          {"type": "Button", "gate": true, "onClick": [{"target": "Opened", "component": "Opened", "method": "Abrir"}]}]},
        {"name": "Salir", "components": [{"type": "UiRect", "anchor": [1, 1], "pivot": [1, 1], "size": [20, 20]},
          {"type": "Button", "onClick": [{"target": "Opened", "component": "Opened", "method": "Salir"}]}]}
      ]})"}}};
  return content;
}

// Thirty frames a second. The steps are written in seconds and turned into frames with this.
constexpr float kDt = 1.0f / 30.0f;

// Hands on the gate for a while.
struct Step {
  int hands;
  float seconds;
};

struct Case {
  const char* what;
  std::vector<Step> steps;
  int repeat;  // times the steps run
  // Total expected after all repeats, not per repeat.
  int opens;
};

TEST(Gate, OpensOnlyForTwoHandsHeldLongEnough) {
  // The repeats show that short holds do not add up. Thirty touches of 0.4 seconds make 12 seconds
  // of two hands, and eight holds of 2.5 make 20, yet neither opens the gate. The second case also
  // relies on GateHold::kSeconds being above 2.5.
  const Case cases[] = {
      {"one finger held", {{1, 20}}, 1, 0},
      {"quick touches of two fingers", {{2, 0.4f}, {0, 0.2f}}, 30, 0},
      {"two fingers, one lifting now and then", {{2, 2.5f}, {1, 0.1f}}, 8, 0},
      {"two fingers lifted just too soon", {{2, GateHold::kSeconds - 0.2f}, {0, 1}}, 1, 0},
      {"a whole hold", {{2, GateHold::kSeconds + 0.2f}, {0, 1}}, 1, 1},
      {"a hold kept on opens once", {{2, 20}}, 1, 1},
      {"two holds", {{2, GateHold::kSeconds + 0.2f}, {0, 0.5f}}, 2, 2},
      {"three fingers", {{3, GateHold::kSeconds + 0.2f}}, 1, 1},
  };
  for (const Case& c : cases) {
    // A new engine for each case, so doors starts at 0 and no half-finished hold carries over.
    testing::TestEngine t(Content().dir(), [](ClassRegistry& r) { r.Add<Opened>("Opened"); });
    t->Boot(0);
    t.Frames(1, kDt);
    for (int r = 0; r < c.repeat; ++r)
      for (const Step& s : c.steps) {
        // Set once per step and left in place: the hold lasts for as many frames as run before the
        // next change.
        t->input().hands["Puerta"] = s.hands;
        // Adding 0.5 before the cast rounds to the nearest frame, so 0.4 seconds give 12 frames
        // even if the division lands slightly below 12.
        t.Frames(static_cast<int>(s.seconds / kDt + 0.5f), kDt);
      }
    EXPECT_EQ(t.Object("Opened").Get<Opened>().doors, c.opens) << c.what;
  }
}

TEST(Gate, TapsNeverOpenItAndPausesDoNotStopIt) {
  testing::TestEngine t(Content().dir(), [](ClassRegistry& r) { r.Add<Opened>("Opened"); });
  t->Boot(0);
  Opened& opened = t.Object("Opened").Get<Opened>();
  for (int i = 0; i < 40; ++i) {
    t->input().presses.push_back("Puerta");
    t.Frames(2, kDt);
  }
  EXPECT_EQ(opened.doors, 0) << "taps";
  EXPECT_FALSE(t.Events("gate").empty()) << "the refusals are traced";
  // With scaled time at a standstill, the hold has to be measured in real frame time or the gate
  // would never open.
  t->SetTimeScale(0);
  t->input().hands["Puerta"] = 2;
  // No rounding here: the extra 0.2 seconds are about six frames, so losing a fraction of one does
  // not matter.
  t.Frames(static_cast<int>((GateHold::kSeconds + 0.2f) / kDt), kDt);
  EXPECT_EQ(opened.doors, 1) << "a paused game still lets a parent through";
}

// Where quitting is gated (Android; a kiosk), every quit door is a gate; elsewhere it is a
// button like the others.
TEST(Gate, GuardsTheQuitDoorOnAndroid) {
  for (RuntimePlatform platform : {RuntimePlatform::Desktop, RuntimePlatform::Android}) {
    const bool android = platform == RuntimePlatform::Android;
    testing::TestEngine t(Content().dir(), [](ClassRegistry& r) { r.Add<Opened>("Opened"); }, platform);
    t->Boot(0);
    // One tap tells the platforms apart: it quits at once on desktop and is refused on Android.
    t->input().presses.push_back("Salir");
    t.Frames(2, kDt);
    EXPECT_EQ(t.Object("Opened").Get<Opened>().quits, android ? 0 : 1) << (android ? "android" : "desktop");
    t->input().hands["Salir"] = 2;
    t.Frames(static_cast<int>((GateHold::kSeconds + 0.2f) / kDt), kDt);
    // Both end at 1 by different ways. Android quits through the hold, while on desktop the tap
    // has already counted and hands resting on a plain button must not click it again.
    EXPECT_EQ(t.Object("Opened").Get<Opened>().quits, 1) << (android ? "android" : "desktop");
  }
}

}  // namespace
}  // namespace pradera::gate_test
