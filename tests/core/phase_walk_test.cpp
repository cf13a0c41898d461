// Handlers that switch others on or off while a phase walks its list, as a table of cases: the
// walk calls what is enabled, shown and started when its turn comes, in the frame's order, and
// nothing that was switched off, moved under a hidden parent or left with an unloaded scene.
#include <gtest/gtest.h>

#include "platform/game.h"
#include "platform/schema.h"
#include "support/test_engine.h"

namespace pradera::phase_walk_test {
namespace {

// Checks exactly which handlers run, in which frame and in what order, when one handler switches,
// hides, moves, clones or reloads others in the middle of a phase. Act makes the change on a
// chosen call of its handler, and Log writes each of its calls stamped with the frame number. Each
// case boots its own scene, runs frame by frame and compares the whole log with the expected list.
// The log and the frame number are globals shared by the test loop and the components.
std::vector<std::string> g_log;
// The loop at the end of the test counts with this variable itself, so Note can read the current
// frame from it.
int g_frame = 0;

class Log : public Component {
 public:
  static void Describe(Schema<Log>&) {}
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }

 private:
  // Gives lines such as "1:B.Update": frame 1, object B, handler Update.
  void Note(const char* what) { g_log.push_back(std::to_string(g_frame) + ":" + gameObject().name() + "." + what); }
};

// Does `what` to `target` (or `to`) on the `call`th call of its handler `when`.
class Act : public Component {
 public:
  std::string when, what;
  GameObject target, to;
  Template spawn;
  // Counted from 1, so by default the act happens on the first call of its handler.
  int call = 1;
  static void Describe(Schema<Act>& s) {
    s.Field("when", &Act::when).Field("what", &Act::what).Field("target", &Act::target).Field("to", &Act::to);
    s.Field("spawn", &Act::spawn).Field("call", &Act::call);
  }
  void Start() override { At("Start"); }
  void Update() override { At("Update"); }

 private:
  void At(const char* handler) {
    // The order of the two tests matters: calls_ goes up only when the handler matches, so a Start
    // does not use up a count meant for Update. With `call` 2 the first update makes calls_ 1 and
    // returns, the second makes it 2 and acts, and the third makes it 3 and returns again.
    if (when != handler || ++calls_ != call) return;
    // Enabling and disabling reach the target's Log component, not the object, so the target must
    // have one.
    if (what == "enable") target.Get<Log>().SetEnabled(true);
    else if (what == "disable") target.Get<Log>().SetEnabled(false);
    else if (what == "disable self") SetEnabled(false);
    else if (what == "show") target.SetActive(true);
    else if (what == "hide") target.SetActive(false);
    else if (what == "reparent") target.transform().SetParent(to);
    else if (what == "load") game().LoadScene(0);
    else if (what == "clone") game().Clone(spawn, Vec3(0), Quat(1, 0, 0, 0));
    else ADD_FAILURE() << "no such act: " << what;
  }
  int calls_ = 0;
};

void Register(ClassRegistry& r) {
  r.Add<Log>("Log");
  r.Add<Act>("Act");
}

struct Case {
  const char* name;
  std::string objects;  // the scene's object list
  int frames;
  // Act writes nothing here, so what it did shows only through the Log lines that appear or are
  // absent.
  std::vector<std::string> log;  // "frame:object.handler" of every Log call, in order
};

TEST(PhaseWalk, HandlersThatSwitchOthersOnOrOffWhileAPhaseWalks) {
  // In the first case frame 0 starts C, then A's first Act disables it before its update. In frame
  // 1 A's second Act reaches its second call and enables C, whose turn is still to come, so C
  // updates after B. In the fourth case B comes after A: A updates in frame 0 and is then
  // disabled, so it gets no late update. In frame 1 B enables it too late for that update but in
  // time for the late one, and frame 2 is whole again.
  const Case cases[] = {
      {"an update enables a later component: it updates in its turn, after the ones before it",
       R"({"name": "A", "components": [{"type": "Act", "when": "Update", "what": "disable", "target": "C"},
                                       {"type": "Act", "when": "Update", "what": "enable", "target": "C", "call": 2}]},
          {"name": "B", "components": [{"type": "Log"}]}, {"name": "C", "components": [{"type": "Log"}]})",
       2,
       {"0:B.Start", "0:C.Start", "0:B.Update", "0:B.LateUpdate", "1:B.Update", "1:C.Update", "1:B.LateUpdate",
        "1:C.LateUpdate"}},
      {"an update disables a later component: neither its update nor its late update runs",
       R"({"name": "A", "components": [{"type": "Act", "when": "Update", "what": "disable", "target": "B", "call": 2}]},
          {"name": "B", "components": [{"type": "Log"}]})",
       3, {"0:B.Start", "0:B.Update", "0:B.LateUpdate"}},
      {"an update shows a later object that had started",
       R"({"name": "A", "components": [{"type": "Act", "when": "Update", "what": "hide", "target": "B"},
                                       {"type": "Act", "when": "Update", "what": "show", "target": "B", "call": 2}]},
          {"name": "B", "components": [{"type": "Log"}]})",
       2, {"0:B.Start", "1:B.Update", "1:B.LateUpdate"}},
      {"an update enables an earlier component: its turn has passed, it updates from the next frame",
       R"({"name": "A", "components": [{"type": "Log"}]},
          {"name": "B", "components": [{"type": "Act", "when": "Update", "what": "disable", "target": "A"},
                                       {"type": "Act", "when": "Update", "what": "enable", "target": "A", "call": 2}]})",
       3, {"0:A.Start", "0:A.Update", "1:A.LateUpdate", "2:A.Update", "2:A.LateUpdate"}},
      {"a start enables a later component that never started: it starts in the same phase",
       R"({"name": "A", "components": [{"type": "Act", "when": "Start", "what": "enable", "target": "B"}]},
          {"name": "B", "components": [{"type": "Log", "enabled": false}]})",
       1, {"0:B.Start", "0:B.Update", "0:B.LateUpdate"}},
      {"an update disables itself: the next component of its object still updates",
       R"({"name": "A", "components": [{"type": "Act", "when": "Update", "what": "disable self"}, {"type": "Log"}]})", 2,
       {"0:A.Start", "0:A.Update", "0:A.LateUpdate", "1:A.Update", "1:A.LateUpdate"}},
      {"an update hides a later object whose only handlers are its child's",
       R"({"name": "A", "components": [{"type": "Act", "when": "Update", "what": "hide", "target": "P", "call": 2}]},
          {"name": "P", "children": [{"name": "B", "components": [{"type": "Log"}]}]})",
       2, {"0:B.Start", "0:B.Update", "0:B.LateUpdate"}},
      {"an update moves a later object under a hidden one",
       R"({"name": "A", "components": [{"type": "Act", "when": "Update", "what": "reparent", "target": "B", "to": "H", "call": 2}]},
          {"name": "B", "components": [{"type": "Log"}]}, {"name": "H", "active": false})",
       2, {"0:B.Start", "0:B.Update", "0:B.LateUpdate"}},
      {"a start clones, then hides an object: the clone still waits for the next phase to start (a new scene starts "
       "before its first frame's input, so that is the same frame's start phase)",
       R"({"name": "A", "components": [{"type": "Act", "when": "Start", "what": "clone", "spawn": "spark"},
                                       {"type": "Act", "when": "Start", "what": "hide", "target": "H"}]},
          {"name": "H", "components": [{"type": "Log"}]})",
       2, {"0:Spark.Start", "0:Spark.Update", "0:Spark.LateUpdate", "1:Spark.Update", "1:Spark.LateUpdate"}},
      {"an update loads the scene again: the new scene's components start afresh",
       R"({"name": "A", "components": [{"type": "Act", "when": "Update", "what": "load"}]},
          {"name": "B", "components": [{"type": "Log"}]})",
       2, {"0:B.Start", "0:B.Update", "0:B.LateUpdate", "1:B.Start", "1:B.Update", "1:B.LateUpdate"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_log.clear();
    testing::TempContent content{{{"build.json", R"({"scenes": ["s"]})"},
                                  {"scenes/s.json", "{\"objects\": [" + c.objects + "]}"},
                                  {"templates/spark.json", R"({"object": {"name": "Spark", "components": [{"type": "Log"}]}})"}}};
    testing::TestEngine t(content.dir(), Register);
    // g_frame still holds the count left by the case before, so no Log may run during Boot. The
    // expected "0:B.Start" lines rely on starts waiting for the first frame.
    t->Boot(0);
    // Frames run one at a time so that the stamp moves on between them; a single call for all of
    // them would mark every line with 0.
    for (g_frame = 0; g_frame < c.frames; ++g_frame) t.Frames(1);
    // The whole list is compared, so an extra call, a missing one or two in the wrong order all
    // fail the case.
    EXPECT_EQ(g_log, c.log);
  }
}

}  // namespace
}  // namespace pradera::phase_walk_test
