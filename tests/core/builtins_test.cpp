// The engine-side state of sound emitters, clip players, state machines, materials and buttons.
#include <gtest/gtest.h>

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/game.h"
#include "platform/rendering.h"
#include "platform/schema.h"
#include "platform/ui.h"
#include "support/test_engine.h"

namespace pradera::builtins_test {
namespace {

class BuiltinsTest : public ::testing::Test {
 protected:
  // The clip lengths drive the frame counts below, at 60 frames a second: 'long' lasts 2 s, 'hop'
  // 1 s and 'spin' 0.5 s. 'Banner' starts switched off so that its test can switch it on.
  testing::TempContent content{{
      {"build.json", R"({"scenes": ["s"]})"},
      {"sounds/long.json", R"({"voices": [{"freq": 220, "dur": 2.0, "release": 0}]})"},
      {"sounds/blip.json", R"({"voices": [{"wave": "square", "tempo": 120, "notes": "C5:1 -:1 G5:2", "release": 0.1}]})"},
      {"materials/paint.json", R"({"color": [0.2, 0.4, 0.6]})"},
      {"animations/hop.json", R"({"length": 1, "tracks": [{"path": "Body", "times": [0, 1], "positions": [[0, 0, 0], [0, 1, 0]]}]})"},
      {"animations/spin.json", R"({"name": "spin", "length": 0.5, "tracks": [{"times": [0, 0.5], "eulers": [[0, 0, 0], [0, 90, 0]]}]})"},
      {"scenes/s.json", R"({"objects": [
        {"name": "Speaker", "components": [{"type": "AudioSource", "clip": "long"}]},
        {"name": "A", "components": [{"type": "MeshRenderer", "material": "paint"}]},
        {"name": "B", "components": [{"type": "MeshRenderer", "material": "paint"}]},
        {"name": "Chick", "components": [{"type": "Animation", "clips": ["hop", "spin"]}], "children": [{"name": "Body"}]},
        {"name": "Banner", "components": [{"type": "Animator", "entry": "spin", "enabled": false}]}]})"}}};
  // Declared after `content` because members are built in order and this one needs the folder to
  // exist; it is also destroyed first.
  testing::TestEngine t{content.dir()};
  void SetUp() override {
    t->Boot(0);
    t.Frames(1);
  }
};

TEST_F(BuiltinsTest, ClipLengthsComeFromTheirDefinitions) {
  EXPECT_FLOAT_EQ(t.Object("Speaker").Get<AudioSource>().clipLength(), 2.0f);
  // At 120 bpm a beat is 0.5 s: a note of 1 beat, a rest of 1 and a note of 2 make 2 s, and the
  // release adds 0.1.
  EXPECT_FLOAT_EQ(t->assets().Clip("blip", "test")->length, 2.1f) << "4 beats at 120 bpm plus the release";
}

TEST_F(BuiltinsTest, OneShotPlaysOverTheAssignedClipWithoutReplacingIt) {
  auto& s = t.Object("Speaker").Get<AudioSource>();
  s.Play();
  s.PlayOneShot(t->assets().Clip("blip", "test"));
  s.PlayOneShot(t->assets().Clip("blip", "test"));
  EXPECT_EQ(s.clip->name, "long");
  EXPECT_EQ(s.playingClip(), "long");
  EXPECT_EQ(s.oneShots().size(), 2u);
  t.Frames(60);
  EXPECT_TRUE(s.isPlaying());
  t->SetAudioPaused(true);
  t.Frames(120);
  EXPECT_TRUE(s.isPlaying()) << "a paused sound does not advance";
  t->SetAudioPaused(false);
  // 60 frames before the pause plus 61 after make just over 2 s, the clip's length; the 120 paused
  // frames do not count.
  t.Frames(61);
  EXPECT_FALSE(s.isPlaying()) << "a clip that does not loop ends after its length";
  s.loop = true;
  s.Play();
  t.Frames(300);
  EXPECT_TRUE(s.isPlaying());
  s.Stop();
  EXPECT_FALSE(s.isPlaying());
  auto hows = t.Events("sound");
  ASSERT_GE(hows.size(), 5u);
  // Index 0 is the first Play, so index 1 is the first of the two one-shots.
  EXPECT_EQ(hows[1]["how"], "one_shot");
}

TEST_F(BuiltinsTest, ObjectMaterialIsAPrivateCopyOfTheSharedOne) {
  auto& a = t.Object("A").Get<MeshRenderer>();
  auto& b = t.Object("B").Get<MeshRenderer>();
  EXPECT_EQ(a.sharedMaterial, b.sharedMaterial);
  // material() gives this renderer its own copy, so the changes reach neither B nor the asset;
  // writing through sharedMaterial, as done for B below, changes the asset itself.
  a.material().color = Color{1, 0, 0, 1};
  a.material().shader = t->FindShader("Unlit").name;
  EXPECT_TRUE(a.hasOwnMaterial());
  EXPECT_EQ(b.sharedMaterial->color, (Color{0.2f, 0.4f, 0.6f, 1}));
  EXPECT_EQ(t->assets().Mat("paint", "test")->shader, "Bumped Specular");
  b.sharedMaterial->SetColor("_Tint", Color{0, 1, 0, 1});
  EXPECT_EQ(t->assets().Mat("paint", "test")->GetColor("_Tint"), (Color{0, 1, 0, 1})) << "shared means shared";
  EXPECT_FALSE(t->FindShader("Nonexistent").IsSet());
}

TEST_F(BuiltinsTest, ClipPlayerCrossFadesQueuesAndReportsUnknownClips) {
  auto& anim = t.Object("Chick").Get<Animation>();
  anim.CrossFade("hop");
  anim.PlayQueued("spin");
  EXPECT_EQ(anim.current(), "hop");
  EXPECT_EQ(anim.queued(), std::vector<std::string>{"spin"});
  t.Frames(70);
  EXPECT_EQ(anim.current(), "spin");
  // 70 frames are past hop's 60, and spin's track names no path, so Body stays where hop's last
  // key put it, at y = 1.
  EXPECT_NEAR(t.Object("Chick").transform().Find("Body").transform().localPosition().y, 1.0f, 1e-4f);
  anim.CrossFade("fly");
  auto missing = t.Events("missing");
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_EQ(missing[0]["what"], "animation clip 'fly'");
  t.ExpectReports({"animation clip 'fly'"});
  EXPECT_EQ(anim.current(), "spin") << "an unknown clip changes nothing";
}

TEST_F(BuiltinsTest, StateMachinePlaysItsEntryWhenSwitchedOn) {
  auto& m = t.Object("Banner").Get<Animator>();
  EXPECT_EQ(m.currentClip(), "");
  m.SetEnabled(true);
  // While disabled it has no clip; switching it on starts the entry at once, without a frame
  // between.
  EXPECT_EQ(m.currentClip(), "spin");
  m.SetBool("nivelAnim", true);
  EXPECT_TRUE(m.GetBool("nivelAnim"));
  EXPECT_FALSE(m.GetBool("other"));
}

// Global because the engine, not the test, creates the Listener; a test must clear it before use.
std::vector<std::string> g_heard;

// Hears clip events; its "Won" starts the looping clip, as a victory follows an attack.
class Listener : public Component {
 public:
  static void Describe(Schema<Listener>& s) {
    // Clip events find methods by these names, so they must match the 'method' strings in the
    // animation files.
    s.Method("Begun", &Listener::Begun).Method("Half", &Listener::Half).Method("Won", &Listener::Won).Method("Tick", &Listener::Tick);
  }
  void Begun() { g_heard.push_back("Begun"); }
  void Half() { g_heard.push_back("Half"); }
  void Won() {
    g_heard.push_back("Won");
    // Changes clip from inside the event call of the clip that is ending, so the player must cope
    // with being switched while it delivers events.
    Get<Animation>().CrossFade("cheer");
  }
  void Tick() { g_heard.push_back("Tick"); }
};

// Clip events at the start, within and at the very end of a clip, and in each round of a
// looping one; none again while time stands still; a method nobody has is reported.
TEST(ClipEvents, CallTheirMethodOnTheAnimatedObjectOnceWhenPlayedPast) {
  testing::TempContent content{{
      {"build.json", R"({"scenes": ["s"]})"},
      {"animations/attack.json", R"({"length": 1, "events": [{"time": 1, "method": "Won"}, {"time": 0, "method": "Begun"},
                                                             {"time": 0.5, "method": "Half"}]})"},
      {"animations/cheer.json", R"({"length": 0.5, "loop": true, "events": [{"time": 0.25, "method": "Tick"}]})"},
      {"animations/banner.json", R"({"length": 0.5, "events": [{"time": 0.2, "method": "Nobody"}]})"},
      {"scenes/s.json", R"({"objects": [
        {"name": "Rex", "components": [{"type": "Animation", "clips": ["attack", "cheer"]}, {"type": "Listener"}]},
        {"name": "Banner", "components": [{"type": "Animator", "entry": "banner", "enabled": false}]}]})"}}};
  g_heard.clear();
  testing::TestEngine t{content.dir(), [](ClassRegistry& r) { r.Add<Listener>("Listener"); }};
  t->Boot(0);
  t.Frames(1);
  t.Object("Rex").Get<Animation>().Play("attack");
  t.Frames(30);
  // 30 frames reach 0.5 s, so Half fires right on its time. The file lists Won first, but events
  // are heard in order of time.
  EXPECT_EQ(g_heard, (std::vector<std::string>{"Begun", "Half"}));
  t->SetTimeScale(0);
  t.Frames(30);
  EXPECT_EQ(g_heard.size(), 2u) << "time stands still";
  t->SetTimeScale(1);
  // The attack has 30 frames left, with one more to get past its end and into the cheer. Tick, at
  // 0.25 s of each 0.5 s round, then falls twice in the next 60 frames.
  t.Frames(31 + 60);  // the end, then two rounds of the loop
  EXPECT_EQ(g_heard, (std::vector<std::string>{"Begun", "Half", "Won", "Tick", "Tick"}));
  EXPECT_EQ(t.Events("anim_event").size(), 5u);
  t.Object("Banner").Get<Animator>().SetEnabled(true);
  // 20 frames are about 0.33 s, past the event at 0.2 s but short of the clip's end.
  t.Frames(20);
  t.ExpectReports({"method 'Nobody' on 'Banner'"});
}

}  // namespace
}  // namespace pradera::builtins_test
