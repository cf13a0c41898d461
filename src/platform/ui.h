#pragma once
// On-screen interface: labels, fill bars and icons, buttons bound to button actions, and the
// anchored rectangle that places each of them on screens of any shape.
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/component.h"

namespace pradera {

struct SpriteData {
  static constexpr const char* kKind = "sprite";
  std::string name;
  std::shared_ptr<const void> definition;  // parsed icon shapes, for the renderer
};
using Sprite = AssetRef<SpriteData>;

// Placement on screen: anchor and pivot in 0..1 of the parent rectangle (0,0 bottom left),
// offset and size in millimetres at the phone's scale, so touch targets stay finger-sized.
class UiRect : public Component {
 public:
  Vec2 anchor{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 offset{0, 0};
  Vec2 size{20, 20};
};

class Text : public Component {
 public:
  std::string text;
  Color color{0.1f, 0.1f, 0.1f, 1};
  float fontSize = 10;  // millimetres
  void SetText(std::string t);
};

class Image : public Component {
 public:
  Sprite sprite;
  Color color{1, 1, 1, 1};
  float fillAmount = 1;  // visible fraction 0..1, from the left (from the bottom when vertical)
  bool vertical = false;
  // A gauge is drawn green when full, orange, then red and pulsing when nearly empty, so the
  // colour alone tells a child to look for fuel.
  bool gauge = false;
  float glow = 0;  // 0..1: a soft halo behind the picture (a finished goal)
  bool confetti = false;  // bursts confetti each time it grows past one and a half times its size
  void SetFill(float f) { fillAmount = f < 0 ? 0 : (f > 1 ? 1 : f); }
};

// While its object is out of the camera's view, a marker at the screen's edge points at it: the
// icon in a disc of `color` with an arrow turned towards the object, so a child sees what comes.
class EdgeArrow : public Component {
 public:
  Sprite icon;
  Sprite arrow;  // drawn pointing right; turned towards the object
  Color color{1, 0.45f, 0.35f, 1};
  float height = 1.5f;  // world units above the object's origin that the marker aims at
  float size = 13;      // millimetres across the disc
};

// A bound action: a method registered by name on a component of a scene object.
struct ButtonAction {
  GameObject target;
  std::string component;
  std::string method;
};

// A parents' gate: two fingers (or two keys) held on it for kSeconds open it; a child's taps,
// quick repeated taps and one-finger holds never get there, since any lift starts it afresh.
class GateHold {
 public:
  static constexpr float kSeconds = 3.0f;
  // `hands` on the gate this frame, `dt` real seconds (a pause does not stop a parent). True
  // once, when the hold completes; the hands must lift before it opens again.
  bool Update(int hands, float dt);
  float fill() const { return held_ / kSeconds; }

 private:
  float held_ = 0;
  bool spent_ = false;
};

class Button : public Component {
 public:
  std::vector<ButtonAction> onClick;    // on release over the button
  std::vector<ButtonAction> onPress;    // held buttons: when pressed
  std::vector<ButtonAction> onRelease;  // held buttons: when let go
  bool interactable = true;
  Sprite icon;
  Color color{1, 1, 1, 1};
  AudioClip sound;  // played on each click or press, so every tap is answered
  bool gate = false;  // clicks only through a parents' hold, never a tap
  GateHold hold;

  void Click();
  void Press();
  void Release();
  bool held() const { return held_; }

 private:
  void Answer();  // the button's own sound
  bool held_ = false;
};

}  // namespace pradera
