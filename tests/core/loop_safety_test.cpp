// What handlers may do to the loop that calls them, as a table of cases; the sanitizer build
// runs it too. Each case is a scene whose `Act` does one thing from one handler; the log says
// which handlers ran.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/bullet_physics.h"
#include "platform/game.h"
#include "platform/physics.h"
#include "platform/schema.h"
#include "support/test_engine.h"

namespace pradera::loop_safety_test {
namespace {

// Runs each row of a table as its own scene for ten frames with Bullet physics attached, then
// searches the log for lines that must or must not be there. Act makes the change from inside a
// handler, while Log components and Act's own sequence write what still ran. Both are registered
// by name for the scene JSON, and Zone builds the scenes that need a trigger. The log is global,
// so each case clears it before booting.
std::vector<std::string> g_log;

// Lines carry the object's name, not the component's, so an expectation such as "Zone.Enter"
// speaks for the Log on that object.
void Note(const Component& c, const std::string& what) { g_log.push_back(c.gameObject().name() + "." + what); }

class Log : public Component {
 public:
  static void Describe(Schema<Log>&) {}
  void Start() override { Note(*this, "Start"); }
  void Update() override { Note(*this, "Update"); }
  void OnTriggerEnter(Collider&) override { Note(*this, "Enter"); }
  void OnTriggerExit(Collider&) override { Note(*this, "Exit"); }
};

// Does `what` once, from the handler `when`.
class Act : public Component {
 public:
  // Both are compared as plain text: `when` with the handler names passed to At, `what` with the
  // acts listed there.
  std::string when, what;
  GameObject target;
  Template spawn;
  static void Describe(Schema<Act>& s) {
    s.Field("when", &Act::when).Field("what", &Act::what).Field("target", &Act::target).Field("spawn", &Act::spawn);
  }
  void Awake() override { At("Awake"); }
  void Start() override { At("Start"); }
  void Update() override { At("Update"); }
  void OnTriggerEnter(Collider&) override { At("Enter"); }
  void OnTriggerExit(Collider&) override { At("Exit"); }

 private:
  void At(const char* handler) {
    if (done_ || when != handler) return;
    // Set before the act, so that if the act leads back into this component it finds its one turn
    // already spent.
    done_ = true;
    if (what == "remove") game().Remove(target);
    else if (what == "remove self") game().Remove(gameObject());
    else if (what == "hide self") gameObject().SetActive(false);
    else if (what == "clone") game().Clone(spawn, Vec3(0), Quat(1, 0, 0, 0));
    else if (what == "load") game().LoadScene(0);
    else if (what == "begin remove self") Begin(RemoveThenWait(gameObject()));
    else if (what == "begin remove parent") Begin(RemoveThenWait(transform().parent()));
    else ADD_FAILURE() << "no such act: " << what;
  }
  // The first segment removes an object while the sequence is running; the rest never runs.
  Sequence RemoveThenWait(GameObject doomed) {
    // The name is copied into the sequence first, so the later lines need nothing from a component
    // whose object may be gone.
    std::string name = gameObject().name();
    g_log.push_back(name + ".begun");
    game().Remove(doomed);
    // The sequence is suspended here with its object, or its object's parent, already removed. The
    // ".after" line would show that it had been resumed all the same.
    co_await Wait(0.05f);
    g_log.push_back(name + ".after");
  }
  bool done_ = false;
};

void Register(ClassRegistry& r) {
  r.Add<Log>("Log");
  r.Add<Act>("Act");
}

// A trigger zone with a floating ball inside (an entry on the first step); the zone's act
// comes before its log.
std::string Zone(const std::string& act, const std::string& more = "") {
  // The ball has no gravity and a radius of 0.5, so it stays at the centre of a box reaching 2
  // each way. Act precedes Log in the component list, which is why a zone that removes itself on
  // entry never logs "Zone.Enter". `more` is pasted straight after the ball, so it has to begin
  // with a comma.
  return R"({"name": "Zone", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]}, )" + act +
         R"(, {"type": "Log"}]},
    {"name": "Ball", "components": [{"type": "SphereCollider", "radius": 0.5}, {"type": "Rigidbody", "useGravity": false}, {"type": "Log"}]})" +
         more;
}

struct Case {
  const char* name;
  std::string objects;  // the scene's object list
  // `must` lines have to appear at least once and `never` lines not at all; neither order nor
  // number is checked.
  std::vector<std::string> must, never;
};

TEST(LoopSafety, HandlersThatChangeTheLoopTheyRunIn) {
  // Starts come before updates, so in the first case B.Start is logged, but A's update then
  // removes B before its turn and B.Update is not. When a zone removes the ball, the zone still
  // hears the exit and the ball does not; when it removes itself, the reverse. In the last case
  // Janitor removes the ball, the exit reaches Zone's Act as the ball is freed, and the sequence
  // it begins removes Zone before its Log hears that exit.
  const Case cases[] = {
      {"an update removes a later object of the same phase",
       R"({"name": "A", "components": [{"type": "Act", "when": "Update", "what": "remove", "target": "B"}]},
          {"name": "B", "components": [{"type": "Log"}]})",
       {"B.Start"}, {"B.Update"}},
      {"an update removes its own object",
       R"({"name": "A", "components": [{"type": "Act", "when": "Update", "what": "remove self"}, {"type": "Log"}]})",
       {"A.Start"}, {"A.Update"}},
      {"a start hides its own object",
       R"({"name": "A", "components": [{"type": "Act", "when": "Start", "what": "hide self"}, {"type": "Log"}]})", {},
       {"A.Start", "A.Update"}},
      {"a start removes its own object",
       R"({"name": "A", "components": [{"type": "Act", "when": "Start", "what": "remove self"}, {"type": "Log"}]})", {},
       {"A.Start", "A.Update"}},
      {"a sequence's first segment removes its own object",
       R"({"name": "A", "components": [{"type": "Act", "when": "Start", "what": "begin remove self"}]})", {"A.begun"},
       {"A.after"}},
      {"a sequence begun in Awake during the load removes its parent",
       R"({"name": "P", "components": [{"type": "Log"}], "children": [
            {"name": "C", "components": [{"type": "Act", "when": "Awake", "what": "begin remove parent"}]}]})",
       {"C.begun"}, {"P.Start", "C.after"}},
      {"a trigger handler clones", Zone(R"({"type": "Act", "when": "Enter", "what": "clone", "spawn": "spark"})"),
       {"Zone.Enter", "Spark.Start", "Spark.Update"}, {}},
      {"a trigger handler removes the other object", Zone(R"({"type": "Act", "when": "Enter", "what": "remove", "target": "Ball"})"),
       {"Zone.Enter", "Zone.Exit"}, {"Ball.Update", "Ball.Exit"}},
      {"a trigger handler removes its own object", Zone(R"({"type": "Act", "when": "Enter", "what": "remove self"})"),
       {"Ball.Enter", "Ball.Exit"}, {"Zone.Enter", "Zone.Update"}},
      {"a trigger handler loads a scene", Zone(R"({"type": "Act", "when": "Enter", "what": "load"})"), {"Zone.Enter"}, {}},
      {"a sequence begun from an exit told while the removed are freed removes its own object",
       Zone(R"({"type": "Act", "when": "Exit", "what": "begin remove self"})",
            R"(, {"name": "Janitor", "components": [{"type": "Act", "when": "Update", "what": "remove", "target": "Ball"}]})"),
       {"Zone.begun"}, {"Zone.after", "Zone.Exit"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_log.clear();
    testing::TempContent content{{{"build.json", R"({"scenes": ["s"]})"},
                                  {"scenes/s.json", "{\"objects\": [" + c.objects + "]}"},
                                  {"templates/spark.json", R"({"object": {"name": "Spark", "components": [{"type": "Log"}]}})"}}};
    // Declared before the engine, which holds a pointer to it, so it is destroyed after the
    // engine.
    BulletPhysics physics;
    testing::TestEngine t(content.dir(), Register);
    t->SetDevices({.physics = &physics});
    t->Boot(0);
    // Ten frames leave time for the first physics step to report the entry, and for exits, clones
    // and reloads to follow. In the scene-loading case each new scene brings a fresh Act whose
    // turn is unspent, so it can load again.
    t.Frames(10);
    for (const std::string& m : c.must) EXPECT_NE(std::find(g_log.begin(), g_log.end(), m), g_log.end()) << "missing " << m;
    for (const std::string& n : c.never) EXPECT_EQ(std::find(g_log.begin(), g_log.end(), n), g_log.end()) << "unexpected " << n;
    // Detaches the physics while both it and the engine still exist.
    t->SetDevices({});
  }
}

}  // namespace
}  // namespace pradera::loop_safety_test
