#include "engine/render/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

#include "engine/core/device_view.h"
#include "engine/core/input_state.h"
#include "platform/ui.h"

namespace pradera {
namespace {

constexpr Sint16 kStickDeadZone = 12000;
constexpr Sint16 kTriggerDeadZone = 8000;

Button* ButtonOf(DeviceView& e, ObjectId id) {
  SceneObject* o = e.Resolve(id);
  if (!o || o->removed || !e.ActiveInHierarchy(*o)) return nullptr;
  return FirstOf<Button>(*o);
}

// A mouse position in the window's pixels (y down) as 0..1 from the bottom left.
std::pair<float, float> InWindow(Uint32 windowId, Sint32 x, Sint32 y) {
  int w = 1, h = 1;
  if (SDL_Window* window = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(window, &w, &h);
  return {static_cast<float>(x) / std::max(1, w), 1.0f - static_cast<float>(y) / std::max(1, h)};
}

}  // namespace

SdlInput::SdlInput(const SceneView& view, InputOptions options) : view_(view), options_(options) {
  // Touches arrive as touches; SDL's mouse copies of them would count every tap twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

SdlInput::~SdlInput() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlInput::KeyDown(int scancode) const {
  int n = 0;
  const Uint8* keys = SDL_GetKeyboardState(&n);
  return scancode >= 0 && scancode < n && keys[scancode];
}

bool SdlInput::TakeScreenshotRequest() { return std::exchange(screenshot_, false); }

bool SdlInput::TakeContextLoss() { return std::exchange(contextLost_, false); }

const ButtonSpot* SdlInput::ButtonAt(float x, float y) const {
  return SpotAt(view_.buttons(), x * static_cast<float>(view_.width()), y * static_cast<float>(view_.height()));
}

void SdlInput::PointerDown(DeviceView& e, float x, float y, std::int64_t pointer) {
  if (pointers_.count(pointer)) return;  // already down: a repeated event
  Pointer& p = pointers_[pointer];
  if (const ButtonSpot* spot = ButtonAt(x, y)) {
    p.pressed = spot->object;
    if (Button* b = ButtonOf(e, p.pressed); b && !b->gate) b->Press();  // a gate counts hands instead
    return;
  }
  // The world takes one tap at a time; a second finger off the buttons is ignored meanwhile.
  for (const auto& [id, other] : pointers_)
    if (other.worldTap) return;
  p.worldTap = true;
  e.PointerDown(x, y);
}

void SdlInput::MouseAt(float x, float y) {
  mouseSeen_ = true;
  mouseX_ = x;
  mouseY_ = y;
}

void SdlInput::LetGo(DeviceView& e, ObjectId button) {
  for (const auto& [id, other] : pointers_)
    if (other.pressed == button) return;  // two fingers on one button: the last one lets go
  SceneObject* o = e.Resolve(button);
  if (Button* b = o && !o->removed ? FirstOf<Button>(*o) : nullptr) b->Release();
}

// A held button hidden under its finger lets go at once: otherwise it never heard the finger
// lift, stayed held (drawn pressed, a pedal still driving) and ignored the next press.
void SdlInput::DropHiddenButtons(DeviceView& e) {
  for (auto& [id, p] : pointers_) {
    if (p.pressed.generation == 0 || ButtonOf(e, p.pressed)) continue;
    const ObjectId button = std::exchange(p.pressed, ObjectId{});
    LetGo(e, button);
  }
}

void SdlInput::ReleaseAll(DeviceView& e, InputState& input) {
  const auto held = std::exchange(pointers_, {});
  for (const auto& [id, p] : held)
    if (p.pressed.generation != 0) LetGo(e, p.pressed);
  for (const std::string& control : mine_) input.controls.erase(control);
  mine_.clear();
  input.held.clear();  // no release edge: a lost focus is no back key
  for (const std::string& gate : gatesHeld_) input.hands.erase(gate);
  gatesHeld_.clear();
}

void SdlInput::PointerUp(DeviceView& e, float x, float y, std::int64_t pointer) {
  auto it = pointers_.find(pointer);
  if (it == pointers_.end()) return;
  const Pointer p = it->second;
  pointers_.erase(it);
  if (p.pressed.generation != 0) {
    LetGo(e, p.pressed);
    for (const auto& [id, other] : pointers_)
      if (other.pressed == p.pressed) return;
    if (!ButtonOf(e, p.pressed)) return;  // hidden: let go, but no click
    const ButtonSpot* spot = ButtonAt(x, y);
    if (spot && spot->object == p.pressed && !ButtonOf(e, p.pressed)->gate) {
      // The action may load a scene or remove the button: take it by handle again.
      if (Button* again = ButtonOf(e, p.pressed)) again->Click();
    }
    return;
  }
  if (p.worldTap) e.PointerUp(x, y);
}

void SdlInput::Controllers(DeviceView& e, InputState& input) {
  static const char* kControls[] = {"left", "right", "forward", "back"};
  bool held[4] = {false, false, false, false};
  for (auto& [id, pad] : pads_) {
    Sint16 lx = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
    Sint16 ly = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
    held[0] |= lx < -kStickDeadZone || SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    held[1] |= lx > kStickDeadZone || SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    held[2] |= ly < -kStickDeadZone || SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP) ||
               SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_A) ||
               SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > kTriggerDeadZone;
    held[3] |= ly > kStickDeadZone || SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN) ||
               SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_X) ||
               SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > kTriggerDeadZone;
  }
  held[0] |= KeyDown(SDL_SCANCODE_LEFT) || KeyDown(SDL_SCANCODE_A);
  held[1] |= KeyDown(SDL_SCANCODE_RIGHT) || KeyDown(SDL_SCANCODE_D);
  held[2] |= KeyDown(SDL_SCANCODE_UP) || KeyDown(SDL_SCANCODE_W);
  held[3] |= KeyDown(SDL_SCANCODE_DOWN) || KeyDown(SDL_SCANCODE_S);
  // The on-screen pedals: held buttons whose objects are named after a control.
  for (const auto& [id, p] : pointers_)
    if (Button* b = ButtonOf(e, p.pressed); b && b->held())
      for (int i = 0; i < 4; ++i) held[i] |= e.Resolve(p.pressed)->name == kControls[i];
  for (int i = 0; i < 4; ++i) {
    // Only what this device holds: a script may hold controls of its own.
    bool mine = mine_.count(kControls[i]) != 0;
    if (held[i] && !mine) {
      input.controls.insert(kControls[i]);
      mine_.insert(kControls[i]);
    } else if (!held[i] && mine) {
      input.controls.erase(kControls[i]);
      mine_.erase(kControls[i]);
    }
  }
}

void SdlInput::Poll(DeviceView& e, InputState& input) {
  DropHiddenButtons(e);  // by the frame that ran since the last poll
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_RENDER_DEVICE_RESET:
        contextLost_ = true;
        break;
      case SDL_APP_WILLENTERBACKGROUND:
      case SDL_APP_DIDENTERBACKGROUND:
        background_ = true;
        ReleaseAll(e, input);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        background_ = false;
        break;
      case SDL_QUIT:
        // A kiosk window closes only through the parents' gate.
        if (!options_.kiosk) input.quitRequested = true;
        break;
      case SDL_KEYDOWN:
        if (ev.key.repeat) break;
        if (ev.key.keysym.scancode == SDL_SCANCODE_ESCAPE || ev.key.keysym.scancode == SDL_SCANCODE_AC_BACK) {
          input.Press(Key::Back);
        } else if (ev.key.keysym.scancode == SDL_SCANCODE_R) {
          input.Press(Key::R);
        } else if (ev.key.keysym.scancode == SDL_SCANCODE_F12) {
          screenshot_ = true;
        }
        break;
      case SDL_KEYUP:
        if (ev.key.keysym.scancode == SDL_SCANCODE_ESCAPE || ev.key.keysym.scancode == SDL_SCANCODE_AC_BACK) {
          input.Release(Key::Back);
        } else if (ev.key.keysym.scancode == SDL_SCANCODE_R) {
          input.Release(Key::R);
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
        const auto [x, y] = InWindow(ev.button.windowID, ev.button.x, ev.button.y);
        MouseAt(x, y);
        if (ev.type == SDL_MOUSEBUTTONDOWN) PointerDown(e, x, y);
        else PointerUp(e, x, y);
        break;
      }
      case SDL_MOUSEMOTION: {
        if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
        const auto [x, y] = InWindow(ev.motion.windowID, ev.motion.x, ev.motion.y);
        MouseAt(x, y);
        break;
      }
      case SDL_FINGERDOWN:
        PointerDown(e, ev.tfinger.x, 1.0f - ev.tfinger.y, static_cast<std::int64_t>(ev.tfinger.fingerId));
        break;
      case SDL_FINGERUP:
        PointerUp(e, ev.tfinger.x, 1.0f - ev.tfinger.y, static_cast<std::int64_t>(ev.tfinger.fingerId));
        break;
      case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* pad = SDL_GameControllerOpen(ev.cdevice.which))
          pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        if (auto it = pads_.find(ev.cdevice.which); it != pads_.end()) {
          SDL_GameControllerClose(it->second);
          pads_.erase(it);
        }
        ReleaseAll(e, input);  // its back button may have been down
        break;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST || ev.window.event == SDL_WINDOWEVENT_HIDDEN ||
            ev.window.event == SDL_WINDOWEVENT_MINIMIZED)
          ReleaseAll(e, input);
        break;
      case SDL_CONTROLLERBUTTONDOWN:
        if (ev.cbutton.button == SDL_CONTROLLER_BUTTON_B || ev.cbutton.button == SDL_CONTROLLER_BUTTON_BACK) input.Press(Key::Back);
        break;
      case SDL_CONTROLLERBUTTONUP:
        if (ev.cbutton.button == SDL_CONTROLLER_BUTTON_B || ev.cbutton.button == SDL_CONTROLLER_BUTTON_BACK) input.Release(Key::Back);
        break;
      default: break;
    }
  }
  Controllers(e, input);
  Hands(e, input);
}

void SdlInput::Hands(DeviceView& e, InputState& input) {
  for (const std::string& gate : gatesHeld_) input.hands.erase(gate);
  gatesHeld_.clear();
  auto add = [&](ObjectId id, int n) {
    Button* b = ButtonOf(e, id);
    if (!b || !b->gate) return;
    const std::string& name = e.Resolve(id)->name;
    input.hands[name] += n;
    gatesHeld_.insert(name);
  };
  for (const auto& [id, p] : pointers_)
    if (p.pressed.generation != 0) add(p.pressed, 1);
  if (!KeyDown(SDL_SCANCODE_LSHIFT) || !KeyDown(SDL_SCANCODE_RSHIFT)) return;
  // The keys hold one gate, never every gate shown: on the menu of a kiosk that would open the
  // parents' screen and the quit door together, and the game would end.
  auto isGate = [&](ObjectId id) {
    const Button* b = ButtonOf(e, id);
    return b && b->gate;
  };
  if (const ButtonSpot* pointed = mouseSeen_ ? ButtonAt(mouseX_, mouseY_) : nullptr; pointed && isGate(pointed->object)) {
    add(pointed->object, 2);
    return;
  }
  for (const ButtonSpot& spot : view_.buttons())
    if (isGate(spot.object)) {
      add(spot.object, 2);
      return;
    }
}

}  // namespace pradera
