#pragma once
// The engine: owns the scene's objects in a slot map, runs the frame, and implements the Game
// services the components call. Device sides plug in through devices.h.
#include <array>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/assets_library.h"
#include "engine/core/devices.h"
#include "engine/core/input_state.h"
#include "engine/core/phase_list.h"
#include "engine/core/scheduler.h"
#include "engine/core/trace.h"
#include "engine/core/ui_pops.h"
#include "platform/game.h"
#include "platform/missing.h"
#include "platform/schema.h"

namespace pradera {

struct EngineConfig {
  std::string contentDir;
  RuntimePlatform platform = RuntimePlatform::Desktop;
  std::uint32_t seed = 20261223;
  std::string adUnitId = PRADERA_AD_UNIT_ID;
  Preferences preferences;
  float playLimit = 0;  // seconds of play before the goodnight scene; 0: no limit
  bool gateQuit = false;  // the quit door is a parents' gate (a kiosk; always on Android)
};

struct Devices {
  InputDevice* input = nullptr;
  RenderDevice* render = nullptr;
  AudioDevice* audio = nullptr;
  PhysicsDevice* physics = nullptr;
  NavigationDevice* navigation = nullptr;
};

// A problem the engine reported: a missing reference in a handler, or an error.
struct Report {
  std::string component, object, handler, what;
};

class Engine final : public Game, public DeviceView, private SchedulerHost {
 public:
  Engine(EngineConfig config, const ClassRegistry& classes, AdKit& ads);
  ~Engine() override;
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Opens the first scene at once (throws ContentError for bad content).
  void Boot(int buildIndex);
  void Boot(const std::string& sceneName);
  // One frame of the fixed frame order; realDt in seconds.
  void Tick(float realDt);
  bool quitting() const { return quit_; }
  // Set when a scene load failed mid-run; the run ends with this error.
  const std::string& fatalError() const { return fatal_; }

  void SetDevices(Devices d) {
    devices_ = d;
    reading_ = {};
  }
  // Called last in every frame, after a pending scene load (the advertising kit shows its advert
  // over the scene an exit opened).
  void SetEndOfFrame(std::function<void()> f) { endOfFrame_ = std::move(f); }
  const Devices& devices() const { return devices_; }
  // The screen scripted presses are hit-tested on: the window's, or a window's default size.
  void SetScreenSize(int width, int height) {
    screenWidth_ = width;
    screenHeight_ = height;
  }
  InputState& input() { return input_; }
  Trace& trace() override { return trace_; }
  AssetLibrary& assets() { return assets_; }
  const ClassRegistry& classes() const { return classes_; }
  Scheduler& scheduler() { return scheduler_; }
  long frame() const override { return frame_; }
  double runTime() const { return runTime_; }
  double audioClock() const { return audioClock_; }
  const std::vector<Report>& reports() const { return reports_; }
  const std::vector<std::string>& buildList() const { return assets_.buildList(); }

  // The scene's objects in creation order (removed ones included until the end of the frame).
  const std::vector<ObjectId>& objects() const override { return order_; }
  bool ActiveInHierarchy(const SceneObject& o) override;
  GameObject Handle(ObjectId id) override { return GameObject(this, id); }

  // The change list (see DeviceView): the transforms, SetActive, SetParent, SetEnabled, clones
  // and removals note what they did.
  void NoteChange(SceneChange::Kind kind, ObjectId object, const Component* component = nullptr);
  std::vector<SceneChange> TakeChanges(ChangeReader reader) override;
  // Whether `ancestor` is `o` or above it.
  bool IsSelfOrAncestor(ObjectId ancestor, ObjectId o);

  // Calls `step` for a handler of `c`, reporting a missing reference or any other failure.
  // Runs one handler; a missing reference or an error is reported under the handler's name and
  // the frame goes on. A template, so the every-frame call builds no function object or string.
  template <class Step>
  void Guard(Component& c, std::string_view handler, Step&& step) {
    try {
      step();
    } catch (const MissingReference& e) {
      ReportMissing(&c, std::string(handler), e.what());
    } catch (const std::exception& e) {
      // Not a missing reference: a fault of the handler itself.
      ReportMissing(&c, std::string(handler), std::string("error: ") + e.what(), "error");
    }
  }
  // `kind` is the trace event: "missing" for a missing reference, "error" for any other fault.
  void ReportMissing(const Component* c, const std::string& handler, const std::string& what, const char* kind = "missing");
  void ReportError(const std::string& what) override;
  void FailScene(const std::string& what) override;

  // Device-side dispatch: contacts, triggers and taps.
  void DispatchTrigger(ObjectId self, Collider& other, bool enter) override;
  void DispatchCollision(ObjectId self, const Collision& collision) override;
  void DispatchTap(ObjectId object);
  void PointerDown(float x, float y) override;
  void PointerUp(float x, float y) override;
  void SetActive(SceneObject& o, bool active);
  void OnEnabled(Component& c);
  void OnDisabled(Component& c);

  // Game.
  SceneObject* Resolve(ObjectId id) override;
  GameObject Find(std::string_view name) override;
  GameObject FindWithTag(std::string_view tag) override;
  std::vector<GameObject> FindAllWithTag(std::string_view tag) override;
  std::vector<GameObject> FindAllActive() override {
    std::vector<GameObject> found;
    for (ObjectId id : order_)
      if (SceneObject* o = Resolve(id); o && !o->removed && ActiveInHierarchy(*o)) found.push_back(Handle(id));
    return found;
  }
  GameObject Clone(const Template& t, Vec3 position, Quat rotation) override;
  void Remove(GameObject object) override;
  GameObject MainCamera() override;
  void LoadScene(int buildIndex) override;
  void LoadScene(std::string_view name) override;
  int sceneIndex() const override { return sceneIndex_; }
  const std::string& sceneName() const override { return sceneName_; }
  float deltaTime() const override { return dt_; }
  const UiPops& uiPops() const override { return uiPops_; }
  float time() const override { return static_cast<float>(time_); }
  float timeScale() const override { return timeScale_; }
  void SetTimeScale(float scale) override;
  bool audioPaused() const override { return audioPaused_; }
  void SetAudioPaused(bool paused) override;
  bool KeyReleased(Key k) const override { return input_.released.count(k) != 0 && !(k == Key::Back && BackKeyClaimed()); }
  bool KeyWentDown(Key k) const override { return input_.wentDown.count(k) != 0 && !(k == Key::Back && BackKeyClaimed()); }
  // While its object is shown, `owner` alone sees the back key (the advert over a scene whose
  // own back key would quit the app); it reads it with BackReleasedForOwner.
  void ClaimBackKey(ObjectId owner) { backOwner_ = owner; }
  bool BackKeyClaimed() const;
  bool BackReleasedForOwner() const { return input_.released.count(Key::Back) != 0; }
  bool ControlHeld(std::string_view control) override;
  RuntimePlatform platform() const override { return config_.platform; }
  void Quit() override;
  bool NaturalStop() override;
  const Preferences& preferences() const override { return config_.preferences; }
  void SetPreferences(const Preferences& p) override;
  void SetHelpTargets(std::vector<std::string> tags) override { helpTargets_ = std::move(tags); }
  const std::optional<std::vector<std::string>>& helpTargets() const override { return helpTargets_; }
  // Where changed preferences go to be kept (the settings file); none: they last this run.
  void KeepPreferencesWith(std::function<void(const Preferences&)> keep) { keepPreferences_ = std::move(keep); }
  double played() const { return played_; }
  bool playTimeUp() const { return config_.playLimit > 0 && played_ >= config_.playLimit; }
  float RandomValue() override;
  int RandomRange(int min, int maxExclusive) override;
  float RandomRange(float min, float max) override;
  Shader FindShader(std::string_view name) override;
  Material skyMaterial() const override { return sky_; }
  void SetSkyMaterial(const Material& m) override { sky_ = m; }
  Color fogColor() const override { return fog_; }
  void SetFogColor(Color c) override { fog_ = c; }
  Color ambient() const override { return ambient_; }
  AdKit& ads() override { return ads_; }
  const std::string& adUnitId() const override { return config_.adUnitId; }

  // Scene loader side: new objects and the end of their creation.
  // (Resolve and MainCamera serve both the components and the devices.)
  SceneObject& CreateObject(std::string name, ObjectId parent);
  void AddComponent(SceneObject& o, std::unique_ptr<Component> c);
  void Awaken(ObjectId root);  // creation and enable points for the new tree
  // Frees at once, without a trace, objects a load made only to check them (never awakened).
  void DropUnawakened(const std::vector<ObjectId>& ids);
  void SetSceneSettings(Material sky, Color fog, Color ambient) {
    sky_ = std::move(sky);
    fog_ = fog;
    ambient_ = ambient;
  }

 protected:
  const std::vector<ComponentEntry>& ComponentsOf(std::type_index type, bool (*matches)(const Component*)) override;

 private:
  struct Slot {
    std::unique_ptr<SceneObject> object;
    std::uint32_t generation = 1;
  };
  void LoadNow(int index);
  void UnloadScene();
  void FreeRemoved();
  // Calls `call` on each entry of `list` that is `ready`, in the list's order; see engine.cpp.
  template <class Ready, class Call>
  void Walk(PhaseList& list, Ready ready, Call call);
  // An entry's object is there, not removed, active, and its component enabled.
  bool Live(const PhaseEntry& e);
  void RunStep(Component& owner, std::string_view handler, StepRef step) override;
  void ApplyInputActions();
  void MarkGates();
  void HoldGates();
  void StartReady();  // the start phase
  void AwakenTree(SceneObject& o);
  void SilenceTree(SceneObject& o);  // its sounds stop: hidden or removed
  void Free(ObjectId id);

  EngineConfig config_;
  const ClassRegistry& classes_;
  AdKit& ads_;
  AssetLibrary assets_;
  Devices devices_;
  std::function<void()> endOfFrame_;
  InputState input_;
  Trace trace_;
  Scheduler scheduler_;
  std::mt19937 rng_;

  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  std::vector<ObjectId> order_;
  // The components each phase may call: not yet started; with every-frame, after-every-frame
  // handlers; clip players and state machines.
  PhaseList starting_, updating_, lateUpdating_, animating_;
  // Bumped by whatever may change who a phase calls: the lists refresh when it moved. `activity_`
  // counts the changes that may do so for objects already in the lists (shown, hidden,
  // reparented, enabled, disabled, removed): a walk that sees it move checks as it goes.
  std::uint64_t roster_ = 1, activity_ = 0;
  // Whether the component, or anything at or below the object, is in a phase list: showing,
  // hiding or switching anything else moves no list.
  bool InPhaseLists(const Component& c);
  bool InPhaseLists(const SceneObject& o);
  void Touch() { ++roster_; }
  void TouchActivity() {
    ++roster_;
    ++activity_;
  }
  // Per-type component lists, made on first use and kept as components come and go.
  struct TypeList {
    bool (*matches)(const Component*) = nullptr;
    std::vector<ComponentEntry> items;
  };
  std::unordered_map<std::type_index, TypeList> types_;
  void DropFreedComponents();
  // The change list: entries from changesBase_ on; each reader's next entry.
  std::vector<SceneChange> changes_;
  std::uint64_t changesBase_ = 0;
  std::array<std::uint64_t, static_cast<std::size_t>(ChangeReader::Count)> cursors_{};
  std::array<bool, static_cast<std::size_t>(ChangeReader::Count)> reading_{};
  bool loading_ = false;  // a scene load is no change: the devices read the new scene whole
  void TrimChanges();
  std::uint64_t nextOrder_ = 0;
  bool anyRemoved_ = false;

  int sceneIndex_ = -1;
  std::string sceneName_;
  int pendingLoad_ = -1;
  bool announceScene_ = false;
  Material sky_;
  Color fog_{0.8f, 0.9f, 1, 1};
  Color ambient_{0.5f, 0.5f, 0.55f, 1};

  long frame_ = -1;
  double time_ = 0, runTime_ = 0, audioClock_ = 0;
  float dt_ = 0, timeScale_ = 1, lastRealDt_ = 0;
  std::function<void(const Preferences&)> keepPreferences_;
  double played_ = 0;  // scaled seconds in the games since the last goodnight
  bool audioPaused_ = false;
  bool quit_ = false;
  int screenWidth_ = 1280, screenHeight_ = 720;
  UiPops uiPops_;
  std::optional<std::vector<std::string>> helpTargets_;
  std::string fatal_;
  std::vector<Report> reports_;
  ObjectId pointerDownOn_;
  ObjectId backOwner_;
};

// The game a component belongs to is always the engine.
inline Engine& EngineOf(const Component& c) { return static_cast<Engine&>(c.game()); }

}  // namespace pradera
