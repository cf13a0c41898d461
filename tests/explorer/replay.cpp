/*
 * Plays a sequence of a child's actions on a freshly booted engine and records what the last one
 * led to. Replay boots the start scene and lets it settle, then Do turns each action into engine
 * input and settles again, and Look reads the screen at the end. One Observed is passed through
 * these steps to collect the outcome, and its Signature puts the state into a single text. Game
 * state lives outside the engine, so it is reset before and after each run.
 */
#include "explorer/replay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "engine/ads/no_ads.h"
#include "engine/core/engine.h"
#include "engine/core/ui_touch.h"
#include "engine/physics/bullet_physics.h"
#include "engine/physics/vehicle_controller.h"
#include "navigation.h"
#include "platform/ui.h"
#include "register_all.h"
#include "state/game_state.h"

namespace pradera::explorer {
namespace {

constexpr float kDt = 1.0f / 30.0f;
constexpr double kSettle = 1.5;       // seconds of quiet after an action or a scene load
constexpr double kHoldForward = 3.0;  // a child keeps the pedal down this long
constexpr const char* kLoadingScene = "cargar";
constexpr int kScreenW = 1280, kScreenH = 720;

std::string ReportText(const Report& r) {
  std::string t = r.what;
  if (!r.component.empty()) t = r.component + "." + r.handler + " on '" + r.object + "': " + t;
  return t;
}

// Runs frames until the scene has been quiet (no load) for a while, or the loading screen has
// stayed too long.
void Settle(Engine& e, Observed& o) {
  std::string scene = e.sceneName();
  double quiet = 0, loading = 0;
  // Both clocks count ticks and not game time, so a paused game settles too. A load is noticed by
  // the change of scene name, so loading the same scene again does not restart the wait.
  while (quiet < kSettle && !e.quitting()) {
    e.Tick(kDt);
    if (e.sceneName() != scene) {
      scene = e.sceneName();
      quiet = 0;
      loading = 0;
    }
    quiet += kDt;
    if (scene == kLoadingScene) {
      loading += kDt;
      o.loadingSeconds = std::max(o.loadingSeconds, loading);
      if (loading > kLoadingLimit) return;
      quiet = 0;  // the loading screen itself is never the quiet end of an action
    }
  }
}

// The vehicle the child drives: the shown one with a drive.
GameObject Vehicle(Engine& e) {
  // The first enabled drive on an active object wins, and without one the handle comes back unset.
  for (const ComponentEntry& c : e.All<VehicleController>())
    if (SceneObject* o = e.Resolve(c.object); o && !o->removed && c.component->enabled() && e.ActiveInHierarchy(*o))
      return e.Handle(c.object);
  return {};
}

bool InView(Engine& e, GameObject vehicle) {
  GameObject cam = e.MainCamera();
  if (!cam || !vehicle) return false;
  const Vec3 to = vehicle.transform().position() - cam.transform().position();
  const float dist = glm::length(to);
  // Testing dist > 0 first keeps the division from running on zero. The view is a cone of 40
  // degrees around the camera's forward: a vehicle 10 ahead and 5 aside is at about 27 degrees and
  // counts, 10 ahead and 10 aside is at 45 and does not.
  return dist < 40 && dist > 0 && glm::dot(to / dist, cam.transform().forward()) > std::cos(glm::radians(40.0f));
}

void HoldForward(Engine& e, Observed& o) {
  GameObject vehicle = Vehicle(e), cam = e.MainCamera(), ball = e.Find("Pelota");
  const Vec3 v0 = vehicle ? vehicle.transform().position() : Vec3(0);
  const Vec3 c0 = cam ? cam.transform().position() : Vec3(0);
  const Vec3 b0 = ball ? ball.transform().position() : Vec3(0);
  e.input().controls.insert("forward");
  e.input().buttonDowns.push_back("forward");
  for (double t = 0; t < kHoldForward && !e.quitting(); t += kDt) e.Tick(kDt);
  // The hold can load another scene or remove objects, so the handles are checked again. Driving
  // means that the vehicle got away, the camera came along and the vehicle is still in view.
  if (vehicle && cam && vehicle.IsSet() && cam.IsSet())
    o.drove = glm::length(vehicle.transform().position() - v0) > 3 && glm::length(cam.transform().position() - c0) > 1.5f &&
              InView(e, vehicle);
  if (ball && ball.IsSet()) o.pushedBall = glm::length(ball.transform().position() - b0) > 0.5f;
  e.input().controls.erase("forward");
  // The release is only queued here. The ticks of the Settle that follows in Do take it up.
  e.input().buttonUps.push_back("forward");
}

void Do(Engine& e, const Action& a, Observed& o) {
  switch (a.kind) {
    case Action::Kind::Press: e.input().presses.push_back(a.button); break;
    case Action::Kind::Back:
      e.input().Press(Key::Back);
      e.input().Release(Key::Back);
      break;
    case Action::Kind::Forward: HoldForward(e, o); break;
    case Action::Kind::ParentHold:
      e.input().hands[a.button] = 2;
      // The extra 0.2 seconds, about six ticks, keep rounding from ending the hold just short of
      // the gate's time.
      for (double t = 0; t < GateHold::kSeconds + 0.2 && !e.quitting(); t += kDt) e.Tick(kDt);
      e.input().hands.erase(a.button);
      break;
  }
  Settle(e, o);
}

void Look(Engine& e, Observed& o) {
  o.scene = e.sceneName();
  o.timeScale = e.timeScale();
  o.audioPaused = e.audioPaused();
  o.quit = e.quitting();
  // Sets drop repeated names and keep them sorted, so the order of objects in the engine does not
  // change the signature.
  std::set<std::string> buttons, panels, gates;
  for (const ButtonSpot& s : TouchSpots(e, kScreenW, kScreenH)) {
    SceneObject* b = e.Resolve(s.object);
    buttons.insert(b->name);
    if (FirstOf<Button>(*b)->gate) gates.insert(b->name);
  }
  // Panels are taken from all active buttons, including those that TouchSpots did not return.
  for (ObjectId id : e.objects()) {
    SceneObject* obj = e.Resolve(id);
    if (!obj || obj->removed || !FirstOf<Button>(*obj) || !e.ActiveInHierarchy(*obj)) continue;
    if (SceneObject* parent = e.Resolve(obj->parent)) panels.insert(parent->name);
  }
  o.buttons.assign(buttons.begin(), buttons.end());
  o.panels.assign(panels.begin(), panels.end());
  o.gates.assign(gates.begin(), gates.end());
  GameObject vehicle = Vehicle(e);
  o.hasVehicle = vehicle.IsSet();
  if (o.hasVehicle) o.vehicle = vehicle.name();
  o.vehicleInView = InView(e, vehicle);
}

}  // namespace

std::string Action::Label() const {
  switch (kind) {
    case Kind::Press: return "press " + button;
    case Kind::Back: return "back";
    case Kind::Forward: return "hold forward";
    case Kind::ParentHold: return "a parent holds " + button;
  }
  return "?";
}

// Gates, reports, loading time, drove and pushedBall are left out, so states that differ only in
// these share a signature. A paused one reads like "scene | a b | panels p | time 0 | sound
// paused".
std::string Observed::Signature() const {
  if (quit) return "quit";
  std::string s = scene + " |";
  for (auto& b : buttons) s += " " + b;
  s += " | panels";
  for (auto& p : panels) s += " " + p;
  char time[32];
  std::snprintf(time, sizeof time, " | time %g", timeScale);
  s += time;
  if (audioPaused) s += " | sound paused";
  if (hasVehicle) s += " | " + vehicle + (vehicleInView ? " in view" : " out of view");
  return s;
}

// Classes and navigation are made once and serve every Replay, while engine, physics and ads are
// new each time.
Runner::Runner() : navigation_(MakeNavigation()) { RegisterAllComponents(classes_); }

Runner::~Runner() = default;

Observed Runner::Replay(const Start& start, const std::vector<Action>& actions) {
  state::ResetGameState();
  Observed o;
  try {
    NoAdKit ads;
    BulletPhysics physics;  // the devices outlive the engine, which unloads its scene last
    EngineConfig config;
    config.contentDir = PRADERA_SOURCE_CONTENT;
    config.platform = start.platform;
    Engine e(config, classes_, ads);
    e.SetDevices({.physics = &physics, .navigation = navigation_.get()});
    e.SetScreenSize(kScreenW, kScreenH);
    ads.Attach(e);
    e.Boot(start.scene);
    Settle(e, o);
    for (std::size_t i = 0; i < actions.size() && !e.quitting(); ++i) {
      // Reports pile up in the engine for the whole run. Remembering the count lets the loop below
      // copy only those that this action added.
      const std::size_t before = e.reports().size();
      o = Observed{};  // only the last action's outcome counts
      Do(e, actions[i], o);
      for (std::size_t r = before; r < e.reports().size(); ++r) o.reports.push_back(ReportText(e.reports()[r]));
    }
    // Reports from the boot count only when no action follows, since the boot is then the outcome
    // itself.
    if (actions.empty())
      for (const Report& r : e.reports()) o.reports.push_back(ReportText(r));
    Look(e, o);
    ads.Detach();
  } catch (const std::exception& ex) {
    // Bad content or a fault outside any handler: one more report, and the walk goes on.
    o.reports.push_back(std::string("the run failed: ") + ex.what());
  }
  // Reached after a failed run as well, so the next one does not inherit its state.
  state::ResetGameState();
  return o;
}

}  // namespace pradera::explorer
