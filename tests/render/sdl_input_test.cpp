// Pointer rules of window runs: buttons act on release over the button they were pressed on,
// held buttons hear both ends, other taps go to the world, and fingers on a parents' gate are
// its hands.
#include "engine/render/sdl_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/schema.h"
#include "platform/ui.h"
#include "support/test_engine.h"

namespace pradera::sdl_input_test {
namespace {

class Counter : public Component {
 public:
  int clicks = 0, presses = 0, releases = 0, quits = 0;
  static void Describe(Schema<Counter>& s) {
    s.Method("Click", &Counter::Click).Method("Press", &Counter::Press).Method("Release", &Counter::Release);
    s.Method("Salir", &Counter::Salir);
  }
  void Click() { ++clicks; }
  void Press() { ++presses; }
  void Release() { ++releases; }
  void Salir() { ++quits; }
};

// 1280 x 720: a 20 mm button bottom left (0..206 px), one bottom right, a quit button, and the
// drive controls left (middle left) and forward (middle right).
class Pointer : public ::testing::Test {
 protected:
  testing::TempContent content_{{
      {"build.json", R"({"scenes": ["s"]})"},
      {"scenes/s.json", R"({"objects": [
        {"name": "Counter", "components": [{"type": "Counter"}]},
        {"name": "Left", "components": [{"type": "UiRect", "anchor": [0, 0], "pivot": [0, 0], "size": [20, 20]},
          {"type": "Button", "onClick": [{"target": "Counter", "component": "Counter", "method": "Click"}]}]},
        {"name": "Held", "components": [{"type": "UiRect", "anchor": [1, 0], "pivot": [1, 0], "size": [20, 20]},
          {"type": "Button", "onPress": [{"target": "Counter", "component": "Counter", "method": "Press"}],
                             "onRelease": [{"target": "Counter", "component": "Counter", "method": "Release"}]}]},
        {"name": "Quit", "components": [{"type": "UiRect", "anchor": [0.5, 1], "pivot": [0.5, 1], "size": [20, 20]},
          {"type": "Button", "onClick": [{"target": "Counter", "component": "Counter", "method": "Salir"}]}]},
        {"name": "left", "components": [{"type": "UiRect", "anchor": [0, 0.5], "pivot": [0, 0.5], "size": [20, 20]}, {"type": "Button"}]},
        {"name": "forward", "components": [{"type": "UiRect", "anchor": [1, 0.5], "pivot": [1, 0.5], "size": [20, 20]}, {"type": "Button"}]}
      ]})"}}};
  testing::TestEngine t_{content_.dir(), [](ClassRegistry& r) { r.Add<Counter>("Counter"); }};
  SceneView view_;
  FrameScene frame_;
  Counter* counter_ = nullptr;

  void SetUp() override {
    t_->Boot(0);
    t_.Frames(1);
    view_.Gather(t_.engine(), 1280, 720, frame_);
    counter_ = &t_.Object("Counter").Get<Counter>();
  }
};

TEST_F(Pointer, ClickOnReleaseOverTheSameButtonOnly) {
  SdlInput input(view_, {});
  input.PointerDown(t_.engine(), 0.05f, 0.05f);
  EXPECT_EQ(counter_->clicks, 0) << "nothing happens on the way down";
  input.PointerUp(t_.engine(), 0.06f, 0.08f);
  EXPECT_EQ(counter_->clicks, 1);

  input.PointerDown(t_.engine(), 0.05f, 0.05f);
  input.PointerUp(t_.engine(), 0.5f, 0.5f);  // slid off before letting go
  EXPECT_EQ(counter_->clicks, 1);

  input.PointerDown(t_.engine(), 0.5f, 0.5f);  // a world tap that ends on the button
  input.PointerUp(t_.engine(), 0.05f, 0.05f);
  EXPECT_EQ(counter_->clicks, 1);
}

TEST_F(Pointer, HeldButtonsHearPressAndReleaseWherever) {
  SdlInput input(view_, {});
  input.PointerDown(t_.engine(), 0.95f, 0.05f);
  EXPECT_EQ(counter_->presses, 1);
  EXPECT_TRUE(t_.Object("Held").Get<Button>().held());
  input.PointerUp(t_.engine(), 0.5f, 0.5f);
  EXPECT_EQ(counter_->releases, 1);
  EXPECT_FALSE(t_.Object("Held").Get<Button>().held());
}

// Two thumbs: one steers while the other drives, each finger holding its own button; a button
// two fingers hold is let go with the last one.
TEST_F(Pointer, EveryFingerHoldsItsOwnDriveControl) {
  SdlInput input(view_, {});
  InputState& state = t_->input();
  using Held = std::set<std::string>;
  const struct {
    bool down;
    std::int64_t finger;
    float x;
    Held controls;
  } steps[] = {
      {true, 1, 0.02f, {"left"}},  {true, 2, 0.98f, {"left", "forward"}}, {true, 3, 0.03f, {"left", "forward"}},
      {false, 1, 0.02f, {"left", "forward"}},  // finger 3 still holds left
      {false, 3, 0.03f, {"forward"}},          {false, 2, 0.98f, {}},
  };
  for (const auto& step : steps) {
    if (step.down) input.PointerDown(t_.engine(), step.x, 0.5f, step.finger);
    else input.PointerUp(t_.engine(), step.x, 0.5f, step.finger);
    input.Poll(t_.engine(), state);
    EXPECT_EQ(Held(state.controls.begin(), state.controls.end()), step.controls)
        << "after finger " << step.finger << (step.down ? " down" : " up");
  }
  // A tap on a button with another finger holding a pedal still clicks.
  input.PointerDown(t_.engine(), 0.98f, 0.5f, 7);
  input.PointerDown(t_.engine(), 0.05f, 0.05f, 8);
  input.PointerUp(t_.engine(), 0.05f, 0.05f, 8);
  EXPECT_EQ(counter_->clicks, 1);
  input.PointerUp(t_.engine(), 0.98f, 0.5f, 7);
}

TEST_F(Pointer, FingersOnAGateAreItsHandsAndNeverClickIt) {
  SdlInput input(view_, {});
  InputState state;
  input.PointerDown(t_.engine(), 0.5f, 0.98f);
  input.PointerUp(t_.engine(), 0.5f, 0.98f);
  EXPECT_EQ(counter_->quits, 1) << "a plain quit button clicks";

  t_.Object("Quit").Get<Button>().gate = true;
  input.PointerDown(t_.engine(), 0.5f, 0.98f, 1);
  input.PointerDown(t_.engine(), 0.51f, 0.97f, 2);
  input.PointerDown(t_.engine(), 0.05f, 0.05f, 3);  // another button: no hand on the gate
  input.Poll(t_.engine(), state);
  EXPECT_EQ(state.hands["Quit"], 2);
  input.PointerUp(t_.engine(), 0.51f, 0.97f, 2);
  input.Poll(t_.engine(), state);
  EXPECT_EQ(state.hands["Quit"], 1);
  input.PointerUp(t_.engine(), 0.5f, 0.98f, 1);
  input.Poll(t_.engine(), state);
  EXPECT_EQ(state.hands.count("Quit"), 0u);
  EXPECT_EQ(counter_->quits, 1) << "lifting the fingers from a gate clicks nothing";
  input.PointerUp(t_.engine(), 0.05f, 0.05f, 3);
}

// A keyboard whose keys the test holds.
class Keyboard : public SdlInput {
 public:
  using SdlInput::SdlInput;
  std::set<int> down;

 protected:
  bool KeyDown(int scancode) const override { return down.count(scancode) != 0; }
};

// Both Shift keys held together for the whole hold open one gate: the one the mouse points at,
// else the first shown. One key, another pair, a hold cut short or broken never open it, and
// two gates never open together (the parents' screen and a kiosk's quit door).
TEST_F(Pointer, BothShiftKeysHeldLongEnoughOpenOneGate) {
  using Keys = std::set<int>;
  const Keys both{SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT};
  struct Step {
    Keys keys;
    float seconds;
  };
  const struct {
    const char* what;
    std::vector<Step> steps;
    int repeat;
    bool pointAtQuit;
    int left, quits;  // the two gates' openings
  } cases[] = {
      {"left Shift alone", {{{SDL_SCANCODE_LSHIFT}, 6}}, 1, false, 0, 0},
      {"right Shift alone", {{{SDL_SCANCODE_RSHIFT}, 6}}, 1, false, 0, 0},
      {"both Ctrl keys", {{{SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL}, 6}}, 1, false, 0, 0},
      {"both Shift keys let go too soon", {{both, GateHold::kSeconds - 0.3f}, {{}, 1}}, 1, false, 0, 0},
      {"one Shift lifted now and then", {{both, 2.5f}, {{SDL_SCANCODE_LSHIFT}, 0.1f}}, 4, false, 0, 0},
      {"both held long enough", {{both, GateHold::kSeconds + 0.3f}, {{}, 0.5f}}, 1, false, 1, 0},
      {"both held on and on", {{both, 12}}, 1, false, 1, 0},
      {"both held twice", {{both, GateHold::kSeconds + 0.3f}, {{}, 0.5f}}, 2, false, 2, 0},
      {"both held, the mouse on the quit door", {{both, GateHold::kSeconds + 0.3f}}, 1, true, 0, 1},
  };
  Button& left = t_.Object("Left").Get<Button>();
  Button& quit = t_.Object("Quit").Get<Button>();
  left.gate = quit.gate = true;
  constexpr float kDt = 1.0f / 30;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int clicks = counter_->clicks, quits = counter_->quits;
    Keyboard keyboard(view_, {});
    keyboard.MouseAt(0.5f, c.pointAtQuit ? 0.98f : 0.5f);
    for (int r = 0; r < c.repeat; ++r)
      for (const Step& s : c.steps) {
        keyboard.down = s.keys;
        for (int i = 0, n = static_cast<int>(s.seconds / kDt + 0.5f); i < n; ++i) {
          keyboard.Poll(t_.engine(), t_->input());
          t_.Frames(1, kDt);
        }
      }
    keyboard.down.clear();
    keyboard.Poll(t_.engine(), t_->input());
    t_.Frames(1, kDt);
    EXPECT_EQ(counter_->clicks - clicks, c.left);
    EXPECT_EQ(counter_->quits - quits, c.quits);
  }
}

// Whatever takes the window away (focus, hiding, the background, a controller unplugged)
// lets go of everything held, once: held buttons hear their release but no click, pedals
// stop, keys are up without a back-key release; the fingers' later lifts do nothing.
TEST_F(Pointer, LosingTheWindowLetsGoOfEverythingOnce) {
  InputState& state = t_->input();
  SDL_Event window{};
  window.type = SDL_WINDOWEVENT;
  SDL_Event app{};
  app.type = SDL_APP_WILLENTERBACKGROUND;
  SDL_Event pad{};
  pad.type = SDL_CONTROLLERDEVICEREMOVED;
  pad.cdevice.which = 42;
  const struct {
    const char* what;
    SDL_Event event;
    Uint8 windowEvent;
  } cases[] = {{"focus lost", window, SDL_WINDOWEVENT_FOCUS_LOST}, {"hidden", window, SDL_WINDOWEVENT_HIDDEN},
               {"minimised", window, SDL_WINDOWEVENT_MINIMIZED},  {"to the background", app, 0},
               {"controller removed", pad, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SdlInput input(view_, {});
    const int releases = counter_->releases, clicks = counter_->clicks;
    input.PointerDown(t_.engine(), 0.95f, 0.05f, 1);  // Held
    input.PointerDown(t_.engine(), 0.98f, 0.5f, 2);   // forward
    input.PointerDown(t_.engine(), 0.05f, 0.05f, 3);  // Left, on its way to a click
    state.Press(Key::Back);
    input.Poll(t_.engine(), state);
    ASSERT_TRUE(state.controls.count("forward"));
    state.EndFrame();
    SDL_Event e = c.event;
    if (e.type == SDL_WINDOWEVENT) e.window.event = c.windowEvent;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    ASSERT_EQ(SDL_PushEvent(&e), 1);  // twice: still once
    input.Poll(t_.engine(), state);
    EXPECT_EQ(counter_->releases, releases + 1);
    EXPECT_FALSE(t_.Object("Held").Get<Button>().held());
    EXPECT_TRUE(state.controls.empty());
    EXPECT_TRUE(state.held.empty());
    EXPECT_TRUE(state.released.empty()) << "no back-key release";
    for (std::int64_t finger : {1, 2, 3}) input.PointerUp(t_.engine(), finger == 3 ? 0.05f : 0.95f, 0.05f, finger);
    EXPECT_EQ(counter_->releases, releases + 1);
    EXPECT_EQ(counter_->clicks, clicks);
    state.EndFrame();
  }
}

// A held button hidden under the finger lets go at the next poll, and answers the next press.
TEST_F(Pointer, AHeldButtonHiddenUnderTheFingerLetsGo) {
  SdlInput input(view_, {});
  GameObject held = t_.Object("Held");
  input.PointerDown(t_.engine(), 0.95f, 0.05f);
  held.SetActive(false);
  input.Poll(t_.engine(), t_->input());
  EXPECT_EQ(counter_->releases, 1);
  EXPECT_FALSE(held.Get<Button>().held());
  input.PointerUp(t_.engine(), 0.95f, 0.05f);
  EXPECT_EQ(counter_->releases, 1);
  held.SetActive(true);
  input.PointerDown(t_.engine(), 0.95f, 0.05f);
  EXPECT_EQ(counter_->presses, 2);
  input.PointerUp(t_.engine(), 0.95f, 0.05f);
  EXPECT_EQ(counter_->releases, 2);
}

// Events as SDL delivers them: keys, one touch (with the mouse copy SDL makes of it), closing.
TEST_F(Pointer, EventsBecomeKeysTouchesAndQuit) {
  SdlInput input(view_, {});
  InputState& state = t_->input();
  auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); };
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  push(key);
  key.key.keysym.scancode = SDL_SCANCODE_R;
  push(key);
  input.Poll(t_.engine(), state);
  EXPECT_TRUE(state.wentDown.count(Key::Back) && state.wentDown.count(Key::R));
  key.type = SDL_KEYUP;
  key.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  push(key);
  input.Poll(t_.engine(), state);
  EXPECT_TRUE(state.released.count(Key::Back)) << "the back key acts on release";

  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 3;
  finger.tfinger.x = 0.05f, finger.tfinger.y = 0.95f;  // bottom left, y down
  push(finger);
  SDL_Event copy{};
  copy.type = SDL_MOUSEBUTTONDOWN;
  copy.button.which = SDL_TOUCH_MOUSEID;
  copy.button.button = SDL_BUTTON_LEFT;
  push(copy);
  finger.type = SDL_FINGERUP;
  push(finger);
  copy.type = SDL_MOUSEBUTTONUP;
  push(copy);
  input.Poll(t_.engine(), state);
  EXPECT_EQ(counter_->clicks, 1) << "one touch, one click";

  // The app to the background and back, and the GL context lost on the way: told once.
  for (auto [type, background] : {std::pair{SDL_APP_WILLENTERBACKGROUND, true}, {SDL_APP_DIDENTERBACKGROUND, true},
                                  {SDL_RENDER_DEVICE_RESET, true}, {SDL_APP_DIDENTERFOREGROUND, false}}) {
    SDL_Event e{};
    e.type = type;
    push(e);
    input.Poll(t_.engine(), state);
    EXPECT_EQ(input.inBackground(), background) << type;
    EXPECT_EQ(input.TakeContextLoss(), type == SDL_RENDER_DEVICE_RESET) << type;
  }
  EXPECT_FALSE(input.TakeContextLoss());

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  push(quit);
  input.Poll(t_.engine(), state);
  EXPECT_TRUE(state.quitRequested);
  state.quitRequested = false;
  SdlInput kiosk(view_, InputOptions{true});
  push(quit);
  kiosk.Poll(t_.engine(), state);
  EXPECT_FALSE(state.quitRequested) << "a kiosk window does not close";
}

}  // namespace
}  // namespace pradera::sdl_input_test
