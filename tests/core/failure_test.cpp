// The failure model: a missing reference stops the handler at that step, is reported, and the
// next handler and the next frame go on.
#include <gtest/gtest.h>

#include "platform/audio.h"
#include "platform/game.h"
#include "platform/schema.h"
#include "support/test_engine.h"

namespace pradera::failure_test {
namespace {

// A handler with two places to fail. Afterwards done tells how far the last call came and frames
// how many calls were made, so a test can tell a stopped handler from one that never ran.
class Steps : public Component {
 public:
  GameObject target;
  std::vector<GameObject> list;
  int done = 0;
  int frames = 0;
  // Makes the two references settable from the scene file, where objects are given by name. The
  // counters are left out and start at 0.
  static void Describe(Schema<Steps>& s) { s.Field("target", &Steps::target).Field("list", &Steps::list); }
  void Update() override {
    // Counted before anything can fail, so a call that stops early is counted too.
    ++frames;
    // Set back on every call, so a value left by an earlier frame cannot pass for this frame's
    // progress.
    done = 1;
    target.SetActive(false);  // stops here when target is empty
    done = 2;
    if (list.size() < 2) ThrowMissing("element 1 of list");
    done = 3;
  }
};

void Register(ClassRegistry& r) { r.Add<Steps>("Steps"); }

TEST(FailureTest, HandlerStopsAtTheMissingStepAndEverythingElseGoesOn) {
  // Empty fails at its unset target. Short has a target but a list of one, so it passes that step
  // and fails at the next.
  testing::TempContent content{{{"build.json", R"({"scenes": ["s"]})"},
                                {"scenes/s.json", R"({"objects": [
                                   {"name": "Empty", "components": [{"type": "Steps"}]},
                                   {"name": "Short", "components": [{"type": "Steps", "target": "Victim", "list": ["Victim"]}]},
                                   {"name": "Victim"}]})"}}};
  testing::TestEngine t(content.dir(), Register);
  t.ExpectReports({"Steps.Update on 'Empty'", "Steps.Update on 'Short': element 1 of list"});
  t->Boot(0);
  t.Frames(3);
  auto& empty = t.Object("Empty").Get<Steps>();
  auto& shortList = t.Object("Short").Get<Steps>();
  EXPECT_EQ(empty.done, 1);
  EXPECT_EQ(empty.frames, 3) << "the next frame still runs the handler";
  EXPECT_EQ(shortList.done, 2) << "the next component runs after the failure";
  // Victim is switched off in all three frames, but only the first call changes its state, hence
  // one event.
  EXPECT_EQ(t.Events("active").size(), 1u) << "steps before the failure stay done";
  auto missing = t.Events("missing");
  // Two failing handlers over three frames give 6. ASSERT is used because the lines below index
  // into the result.
  ASSERT_EQ(missing.size(), 6u);
  EXPECT_EQ(missing[0]["component"], "Steps");
  EXPECT_EQ(missing[0]["object"], "Empty");
  EXPECT_EQ(missing[0]["handler"], "Update");
  EXPECT_EQ(missing[0]["what"], "unset object reference");
  EXPECT_EQ(missing[1]["object"], "Short");
  EXPECT_EQ(missing[1]["what"], "element 1 of list");
}

TEST(FailureTest, MissingComponentAndClipAreReportedLikeMissingReferences) {
  testing::TempContent content{{{"build.json", R"({"scenes": ["s"]})"}, {"scenes/s.json", R"({"objects": [{"name": "A"}]})"}}};
  testing::TestEngine t(content.dir());
  t->Boot(0);
  GameObject a = t.Object("A");
  EXPECT_THROW(a.Get<AudioSource>(), MissingReference);
  // A clip that was never assigned. It must throw when used, not when created.
  AudioClip none;
  EXPECT_THROW(none.get(), MissingReference);
}

}  // namespace
}  // namespace pradera::failure_test
