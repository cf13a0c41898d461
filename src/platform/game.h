#pragma once
// Everything the components ask of the engine besides their own objects: scenes, look-ups,
// clones, time, input, random numbers, render settings, the app and the advertising kit.
// Components reach it through Component::game().
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads.h"
#include "platform/assets.h"
#include "platform/component.h"

namespace pradera {

enum class RuntimePlatform { Desktop, Android };

enum class Key { Back, R };

// What the parents set on their screen, behind the gate; the app keeps it between runs.
struct Preferences {
  int volume = 100;      // 0..100
  bool assist = false;   // driving help for the youngest
  int timeLimit = 0;     // minutes of play before the goodnight screen; 0: none
  bool christmas = false;  // the game opens in its Christmas look
  bool operator==(const Preferences&) const = default;
};

class Game {
 public:
  virtual ~Game() = default;

  // Objects of the loaded scene. Look-ups find active objects only, in creation order.
  virtual SceneObject* Resolve(ObjectId id) = 0;
  virtual GameObject Find(std::string_view name) = 0;
  virtual GameObject FindWithTag(std::string_view tag) = 0;
  virtual std::vector<GameObject> FindAllWithTag(std::string_view tag) = 0;
  virtual std::vector<GameObject> FindAllActive() = 0;  // every active object, for rare whole-scene sweeps
  virtual GameObject Clone(const Template& t, Vec3 position, Quat rotation) = 0;
  virtual void Remove(GameObject object) = 0;  // at the end of the frame, with its children
  virtual GameObject MainCamera() = 0;

  // Scenes: the new scene replaces this one at the end of the frame.
  virtual void LoadScene(int buildIndex) = 0;
  virtual void LoadScene(std::string_view name) = 0;
  virtual int sceneIndex() const = 0;
  virtual const std::string& sceneName() const = 0;

  // Time, in scaled seconds; the time scale and the audio pause survive scene loads.
  virtual float deltaTime() const = 0;
  virtual float time() const = 0;
  virtual float timeScale() const = 0;
  virtual void SetTimeScale(float scale) = 0;
  virtual bool audioPaused() const = 0;
  virtual void SetAudioPaused(bool paused) = 0;

  // Input and the app.
  virtual bool KeyReleased(Key k) const = 0;   // released in this frame
  virtual bool KeyWentDown(Key k) const = 0;   // went down in this frame
  // Drive controls ("left", ...): held by a finger on the on-screen pedal of that name, or by a
  // key or stick standing in for it; where the scene has such a pedal, only while it is shown.
  virtual bool ControlHeld(std::string_view control) = 0;
  virtual RuntimePlatform platform() const = 0;
  virtual void Quit() = 0;
  // A round may end here (a level done, a goal, a parade page over). When the play time is up
  // the game goes to bed at the end of the frame and this is true: the caller stops.
  virtual bool NaturalStop() = 0;
  virtual const Preferences& preferences() const = 0;
  virtual void SetPreferences(const Preferences& p) = 0;  // in effect at once, and kept
  // The tags of what the driving help may head for, as the scene's rules tell it: what is still
  // worth picking. Unset from each scene load until the rules say; empty: nothing.
  virtual void SetHelpTargets(std::vector<std::string> tags) = 0;
  virtual const std::optional<std::vector<std::string>>& helpTargets() const = 0;

  // The shared random generator.
  virtual float RandomValue() = 0;               // 0..1, both ends included
  virtual int RandomRange(int min, int maxExclusive) = 0;
  virtual float RandomRange(float min, float max) = 0;

  // Render settings of the scene.
  virtual Shader FindShader(std::string_view name) = 0;
  virtual Material skyMaterial() const = 0;
  virtual void SetSkyMaterial(const Material& m) = 0;
  virtual Color fogColor() const = 0;
  virtual void SetFogColor(Color c) = 0;

  virtual AdKit& ads() = 0;
  virtual const std::string& adUnitId() const = 0;
};

}  // namespace pradera
