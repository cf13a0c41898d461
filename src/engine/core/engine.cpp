#include "engine/core/engine.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "engine/core/content_error.h"
#include "engine/core/scene_loader.h"
#include "engine/core/ui_touch.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/ui.h"

namespace pradera {
namespace {
constexpr float kMaxFrame = 1.0f / 3.0f;
constexpr int kFirstGame = 1, kLastGame = 3;  // build indexes of the games; the rest is no play
constexpr const char* kGoodnight = "buenas_noches";

bool HasEnabledCollider(const SceneObject& o) {
  for (auto& c : o.components)
    if (auto* col = c->As<Collider>(); col && col->enabled()) return true;
  return false;
}
}  // namespace

Engine::Engine(EngineConfig config, const ClassRegistry& classes, AdKit& ads)
    : config_(std::move(config)),
      classes_(classes),
      ads_(ads),
      assets_(config_.contentDir),
      scheduler_(*this),
      rng_(config_.seed) {
  slots_.reserve(1024);
}

Engine::~Engine() { UnloadScene(); }

// ---- running -------------------------------------------------------------------------------

void Engine::Boot(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList().size()))
    throw ContentError(assets_.PathOf("build.json"), "", "no scene with build index " + std::to_string(buildIndex));
  LoadNow(buildIndex);
}

void Engine::Boot(const std::string& sceneName) {
  int index = assets_.BuildIndex(sceneName);
  if (index < 0) throw ContentError(assets_.PathOf("build.json"), "", "no scene named '" + sceneName + "' in the build list");
  LoadNow(index);
}

// One frame, in this order:
//  1. input: poll devices; edges (released this frame, went down this frame)
//  2. physics: fixed 60 Hz steps on scaled time; triggers and collisions dispatched after each
//  3. taps: taps released on the collider they began on, and script presses of buttons
//  4. start: enabled components of active objects that have not started (those of a scene
//     just loaded already before 1)
//  5. every-frame handlers
//  6. timed sequences, delayed and repeating calls that are due (each at most once a frame)
//  7. animation and navigation agents advance
//  8. after-every-frame handlers
//  9. the interface's pops move on; render and audio (no devices headless)
// 10. end of frame: removals, then a pending scene load replaces the scene, then the end-of-frame
//     call (the advertising kit)
void Engine::Tick(float realDt) {
  ++frame_;
  if (frame_ > 0) runTime_ += lastRealDt_;
  lastRealDt_ = realDt;
  dt_ = std::min(std::max(realDt, 0.0f), kMaxFrame) * timeScale_;
  time_ += dt_;
  if (sceneIndex_ >= kFirstGame && sceneIndex_ <= kLastGame) played_ += dt_;  // a pause (time scale 0) is no play
  if (!audioPaused_) audioClock_ += realDt;
  scheduler_.SetNow(time_);
  trace_.SetClock(frame_, time_, runTime_);
  if (announceScene_) {
    announceScene_ = false;
    trace_.Event("scene", {{"name", sceneName_}, {"index", sceneIndex_}});
    // A new scene is set up before it hears anything: a press in its first frame would
    // otherwise act before the starts it relies on (the chasers' aim, the camera's target).
    StartReady();
  }

  if (devices_.input) devices_.input->Poll(*this, input_);  // 1
  if (input_.quitRequested) Quit();
  if (devices_.physics) devices_.physics->Step(*this, dt_);  // 2
  ApplyInputActions();                                       // 3
  StartReady();                                              // 4
  Walk(  // 5
      updating_, [this](const PhaseEntry& e) { return e.component->started && Live(e); },
      [this](const PhaseEntry& e) { Guard(*e.component, "Update", [&] { e.component->Update(); }); });
  scheduler_.RunDue();  // 6
  Walk(  // 7
      animating_, [this](const PhaseEntry& e) { return Live(e); },
      [this](const PhaseEntry& e) {
        Guard(*e.component, "Animate", [&] {
          if (e.alternate) static_cast<Animator*>(e.component)->Advance(dt_);
          else static_cast<Animation*>(e.component)->Advance(dt_);
        });
      });
  if (devices_.navigation) devices_.navigation->Update(*this, dt_);
  Walk(  // 8
      lateUpdating_, [this](const PhaseEntry& e) { return e.component->started && Live(e); },
      [this](const PhaseEntry& e) { Guard(*e.component, "LateUpdate", [&] { e.component->LateUpdate(); }); });
  uiPops_.Advance(*this, dt_);                        // 9
  if (devices_.render) devices_.render->Draw(*this);

  FreeRemoved();  // 10
  if (pendingLoad_ >= 0) {
    int index = std::exchange(pendingLoad_, -1);
    try {
      LoadNow(index);
    } catch (const std::exception& e) {
      // Content is checked by the tests; should it still be bad, end the run with its error.
      fatal_ = e.what();
      ReportError(fatal_);
      UnloadScene();
      Quit();
    }
  }
  if (endOfFrame_) endOfFrame_();
  scheduler_.Compact();
  TrimChanges();
  input_.EndFrame();
}

void Engine::StartReady() {
  // What has started leaves the starting list.
  if (starting_.refreshed != roster_) std::erase_if(starting_.all, [](const PhaseEntry& e) { return e.component->started; });
  Walk(
      starting_, [this](const PhaseEntry& e) { return !e.component->started && e.component->awoken && Live(e); },
      [this](const PhaseEntry& e) {
        Component& c = *e.component;
        c.started = true;
        Touch();  // it joins the every-frame lists
        if (c.classInfo().starts) Guard(c, "Start", [&] { c.Start(); });
      });
}

// A phase walks the entries found ready at its start (refreshed only when the roster moved) and
// calls what a walk over every object would: objects made during the walk join from the next
// phase, and once a handler shows, hides, enables, disables, reparents or removes anything, the
// rest of the walk checks each candidate as it comes, so what was enabled or shown ahead of the
// walk still gets its call this phase and what was switched off does not.
template <class Ready, class Call>
void Engine::Walk(PhaseList& list, Ready ready, Call call) {
  const std::uint64_t limit = nextOrder_;
  if (list.refreshed != roster_) {
    list.ready.clear();
    for (const PhaseEntry& e : list.all)
      if (ready(e)) list.ready.push_back(e);
    list.refreshed = roster_;
  }
  const std::uint64_t quiet = activity_;
  for (std::size_t i = 0; i < list.ready.size(); ++i) {
    call(list.ready[i]);
    if (activity_ == quiet) continue;
    const PhaseEntry at = list.ready[i];
    // By place: a clone made by a handler adds to `all`, but only after every entry walked here.
    auto j = static_cast<std::size_t>(std::upper_bound(list.all.begin(), list.all.end(), at) - list.all.begin());
    for (; j < list.all.size(); ++j) {
      const PhaseEntry e = list.all[j];
      if (e.order >= limit) break;
      if (ready(e)) call(e);
    }
    return;
  }
}

bool Engine::Live(const PhaseEntry& e) {
  SceneObject* o = Resolve(e.object);
  return o && !o->removed && e.component->enabled() && ActiveInHierarchy(*o);
}

void Engine::RunStep(Component& owner, std::string_view handler, StepRef step) {
  SceneObject* o = Resolve(owner.gameObject().id());
  if (!o || o->removed) return;
  Guard(owner, handler, step);
}

// Scripted presses and held buttons go through the same hit test as a finger: a button under a
// modal panel or under another button cannot be pressed.
void Engine::ApplyInputActions() {
  auto absent = [&](const std::string& name, bool held) {
    // A held drive control need not have a pedal on screen.
    if (!held) trace_.Event("script", {{"error", "no active button named '" + name + "'"}});
    else if (!IsDriveControl(name)) trace_.Event("script", {{"error", "no active button or drive control named '" + name + "'"}});
  };
  // The button a finger reaches on an active object of that name, the layout taken anew each
  // time (a press before may have loaded a scene or opened a panel).
  auto reachable = [&](const std::string& name, bool held) -> Button* {
    const std::vector<ButtonSpot> spots = TouchSpots(*this, screenWidth_, screenHeight_);
    bool named = false;
    for (ObjectId id : order_) {
      SceneObject* o = Resolve(id);
      if (!o || o->removed || o->name != name || !ActiveInHierarchy(*o) || !FirstOf<Button>(*o)) continue;
      named = true;
      if (Reachable(spots, id)) return FirstOf<Button>(*o);
    }
    if (named) trace_.Event("script", {{"error", "button '" + name + "' takes no touch (covered or not interactable)"}});
    else absent(name, held);
    return nullptr;
  };
  for (const std::string& name : input_.presses)
    if (Button* b = reachable(name, false)) {
      if (b->gate) trace_.Event("gate", {{"object", name}, {"refused", "a tap"}});
      else b->Click();
    }
  HoldGates();
  for (const std::string& name : input_.buttonDowns)
    if (Button* b = reachable(name, true)) b->Press();
  for (const std::string& name : input_.buttonUps) {
    Button* up = nullptr;
    for (ObjectId id : order_) {
      SceneObject* o = Resolve(id);
      if (o && !o->removed && o->name == name && ActiveInHierarchy(*o) && (up = FirstOf<Button>(*o))) break;
    }
    if (up) up->Release();
    else absent(name, true);
  }
  for (const std::string& name : input_.taps) {
    if (GameObject o = Find(name)) DispatchTap(o.id());
    else trace_.Event("script", {{"error", "no active object named '" + name + "' to tap"}});
  }
  for (ObjectId id : input_.pickedTaps) DispatchTap(id);
}

// Where quitting is a parents' gate, every quit door is one; the scenes mark their other gates.
void Engine::MarkGates() {
  if (!config_.gateQuit && config_.platform != RuntimePlatform::Android) return;
  for (const ComponentEntry& c : All<Button>()) {
    auto* b = static_cast<Button*>(c.component);
    b->gate |= std::any_of(b->onClick.begin(), b->onClick.end(), [](const ButtonAction& a) { return a.method == "Salir"; });
  }
}

// Each shown gate hears the hands on it; one whose hold completes clicks, after the walk (its
// action may load a scene or remove it).
void Engine::HoldGates() {
  const float dt = std::min(std::max(lastRealDt_, 0.0f), kMaxFrame);
  std::vector<ObjectId> opened;
  for (const ComponentEntry& c : All<Button>()) {
    auto* b = static_cast<Button*>(c.component);
    SceneObject* o = Resolve(c.object);
    if (!b->gate || !o || o->removed || !b->enabled() || !ActiveInHierarchy(*o)) continue;
    const auto hands = input_.hands.find(o->name);
    if (b->hold.Update(hands == input_.hands.end() ? 0 : hands->second, dt)) opened.push_back(c.object);
  }
  for (ObjectId id : opened)
    if (SceneObject* o = Resolve(id); o && !o->removed && ActiveInHierarchy(*o))
      if (Button* b = FirstOf<Button>(*o)) {
        trace_.Event("gate", {{"object", o->name}, {"opened", true}});
        b->Click();
      }
}

void Engine::ReportMissing(const Component* c, const std::string& handler, const std::string& what, const char* kind) {
  Report r;
  if (c) {
    r.component = c->className();
    if (SceneObject* o = Resolve(c->gameObject().id())) r.object = o->name;
  }
  r.handler = handler;
  r.what = what;
  std::fprintf(stderr, "pradera: %s in %s.%s on '%s': %s\n", kind, r.component.c_str(), handler.c_str(), r.object.c_str(), what.c_str());
  trace_.Event(kind, {{"component", r.component}, {"object", r.object}, {"handler", r.handler}, {"what", r.what}});
  reports_.push_back(std::move(r));
}

void Engine::ReportError(const std::string& what) {
  std::fprintf(stderr, "pradera: %s\n", what.c_str());
  trace_.Event("error", {{"what", what}});
  reports_.push_back({"", "", "", what});
}

void Engine::FailScene(const std::string& what) {
  if (!fatal_.empty()) return;
  fatal_ = assets_.PathOf("scenes/" + sceneName_ + ".json") + ": " + what;
  ReportError(fatal_);
  Quit();
}

// ---- objects -------------------------------------------------------------------------------

SceneObject* Engine::Resolve(ObjectId id) {
  if (id.generation == 0 || id.index >= slots_.size()) return nullptr;
  Slot& s = slots_[id.index];
  return s.generation == id.generation ? s.object.get() : nullptr;
}

SceneObject& Engine::CreateObject(std::string name, ObjectId parent) {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_[index];
  s.object = std::make_unique<SceneObject>();
  SceneObject& o = *s.object;
  o.id = {index, s.generation};
  o.order = nextOrder_++;
  o.name = std::move(name);
  o.parent = parent;
  if (SceneObject* p = Resolve(parent)) p->children.push_back(o.id);
  order_.push_back(o.id);
  NoteChange(SceneChange::Kind::Created, o.id);
  return o;
}

void Engine::AddComponent(SceneObject& o, std::unique_ptr<Component> c) {
  PhaseEntry entry{o.order, static_cast<std::uint32_t>(o.components.size()), o.id, false, c.get()};
  const ClassInfo& info = c->classInfo();
  starting_.Add(entry);
  if (info.updates) updating_.Add(entry);
  if (info.lateUpdates) lateUpdating_.Add(entry);
  const bool player = c->As<Animation>() != nullptr;
  if (player || c->As<Animator>()) {
    entry.alternate = !player;  // a state machine
    animating_.Add(entry);
  }
  for (auto& [type, list] : types_)
    if (list.matches(c.get())) list.items.push_back({o.id, c.get()});
  NoteChange(SceneChange::Kind::ComponentAdded, o.id, c.get());
  o.components.push_back(std::move(c));
}

const std::vector<ComponentEntry>& Engine::ComponentsOf(std::type_index type, bool (*matches)(const Component*)) {
  auto [it, made] = types_.try_emplace(type);
  if (made) {
    it->second.matches = matches;
    for (ObjectId id : order_)
      if (SceneObject* o = Resolve(id))
        for (auto& c : o->components)
          if (matches(c.get())) it->second.items.push_back({id, c.get()});
  }
  return it->second.items;
}

void Engine::DropFreedComponents() {
  for (auto& [type, list] : types_) std::erase_if(list.items, [this](const ComponentEntry& e) { return Resolve(e.object) == nullptr; });
  for (PhaseList* list : {&starting_, &updating_, &lateUpdating_, &animating_})
    std::erase_if(list->all, [this](const PhaseEntry& e) { return Resolve(e.object) == nullptr; });
  Touch();
}

// ---- the change list -------------------------------------------------------------------------

void Engine::NoteChange(SceneChange::Kind kind, ObjectId object, const Component* component) {
  // The phase lists follow every change that may concern them, loads included.
  using K = SceneChange::Kind;
  if (kind == K::Created || kind == K::ComponentAdded) Touch();
  else if (kind == K::ComponentEnabled || kind == K::ComponentDisabled) {
    if (!component || InPhaseLists(*component)) TouchActivity();
  } else if (kind != K::Moved) {
    if (SceneObject* o = Resolve(object); !o || InPhaseLists(*o)) TouchActivity();
  }
  if (loading_) return;
  // A transform set many times in a row is one move.
  if (kind == SceneChange::Kind::Moved && !changes_.empty() && changes_.back().kind == kind && changes_.back().object == object) return;
  changes_.push_back({kind, object, component});
}

std::vector<SceneChange> Engine::TakeChanges(ChangeReader reader) {
  auto r = static_cast<std::size_t>(reader);
  reading_[r] = true;
  std::uint64_t from = std::max(cursors_[r], changesBase_);
  std::vector<SceneChange> out(changes_.begin() + static_cast<std::ptrdiff_t>(from - changesBase_), changes_.end());
  cursors_[r] = changesBase_ + changes_.size();
  return out;
}

// The lists AddComponent puts a component in; the two must change together.
bool Engine::InPhaseLists(const Component& c) {
  const ClassInfo& info = c.classInfo();
  return !c.started || info.updates || info.lateUpdates || c.As<Animation>() || c.As<Animator>();
}

bool Engine::InPhaseLists(const SceneObject& o) {
  for (const auto& c : o.components)
    if (InPhaseLists(*c)) return true;
  for (ObjectId child : o.children)
    if (const SceneObject* ch = Resolve(child); ch && InPhaseLists(*ch)) return true;
  return false;
}

void Engine::TrimChanges() {
  // Keep what a reader has not taken yet; a reader that never asks keeps nothing.
  std::uint64_t end = changesBase_ + changes_.size(), keepFrom = end;
  for (std::size_t r = 0; r < cursors_.size(); ++r)
    if (reading_[r]) keepFrom = std::min(keepFrom, std::max(cursors_[r], changesBase_));
  changes_.erase(changes_.begin(), changes_.begin() + static_cast<std::ptrdiff_t>(keepFrom - changesBase_));
  changesBase_ = keepFrom;
}

bool Engine::IsSelfOrAncestor(ObjectId ancestor, ObjectId o) {
  for (SceneObject* p = Resolve(o); p; p = Resolve(p->parent))
    if (p->id == ancestor) return true;
  return false;
}

bool Engine::ActiveInHierarchy(const SceneObject& o) {
  const SceneObject* p = &o;
  while (p) {
    if (!p->activeSelf) return false;
    p = Resolve(p->parent);
  }
  return true;
}

void Engine::Awaken(ObjectId root) {
  SceneObject* o = Resolve(root);
  if (o && ActiveInHierarchy(*o)) AwakenTree(*o);
}

void Engine::AwakenTree(SceneObject& o) {
  if (!o.activeSelf || o.removed) return;
  const ObjectId id = o.id;
  for (std::size_t i = 0; i < o.components.size(); ++i) {
    Component& c = *o.components[i];
    if (!c.awoken) {
      c.awoken = true;
      Guard(c, "Awake", [&] { c.Awake(); });
    }
    if (c.enabled()) Guard(c, "OnEnable", [&] { c.OnEnable(); });
    if (!Resolve(id) || o.removed || !o.activeSelf) return;
  }
  for (ObjectId child : std::vector<ObjectId>(o.children))
    if (SceneObject* ch = Resolve(child)) AwakenTree(*ch);
}

void Engine::SetActive(SceneObject& o, bool active) {
  if (o.activeSelf == active) return;
  const bool was = ActiveInHierarchy(o);
  o.activeSelf = active;
  trace_.Event("active", {{"object", o.name}, {"active", active}});
  NoteChange(active ? SceneChange::Kind::Shown : SceneChange::Kind::Hidden, o.id);
  if (!was && ActiveInHierarchy(o)) AwakenTree(o);
  if (was && !active) SilenceTree(o);
}

void Engine::SilenceTree(SceneObject& o) {
  const ObjectId id = o.id;
  for (std::size_t i = 0; i < o.components.size(); ++i)
    if (auto* a = o.components[i]->As<AudioSource>()) a->Silence();
  if (!Resolve(id)) return;
  for (ObjectId child : std::vector<ObjectId>(o.children))
    if (SceneObject* ch = Resolve(child)) SilenceTree(*ch);
}

void Engine::OnDisabled(Component& c) { NoteChange(SceneChange::Kind::ComponentDisabled, c.gameObject().id(), &c); }

void Engine::OnEnabled(Component& c) {
  NoteChange(SceneChange::Kind::ComponentEnabled, c.gameObject().id(), &c);
  SceneObject* o = Resolve(c.gameObject().id());
  if (!o || o->removed || !c.awoken || !ActiveInHierarchy(*o)) return;
  Guard(c, "OnEnable", [&] { c.OnEnable(); });
}

GameObject Engine::Find(std::string_view name) {
  for (ObjectId id : order_) {
    SceneObject* o = Resolve(id);
    if (o && !o->removed && o->name == name && ActiveInHierarchy(*o)) return Handle(id);
  }
  return {};
}

GameObject Engine::FindWithTag(std::string_view tag) {
  for (ObjectId id : order_) {
    SceneObject* o = Resolve(id);
    if (o && !o->removed && o->tag == tag && ActiveInHierarchy(*o)) return Handle(id);
  }
  return {};
}

std::vector<GameObject> Engine::FindAllWithTag(std::string_view tag) {
  std::vector<GameObject> found;
  for (ObjectId id : order_) {
    SceneObject* o = Resolve(id);
    if (o && !o->removed && o->tag == tag && ActiveInHierarchy(*o)) found.push_back(Handle(id));
  }
  return found;
}

GameObject Engine::MainCamera() {
  // The first in creation order that is tagged "MainCamera", else the first of any.
  const SceneObject* tagged = nullptr;
  const SceneObject* first = nullptr;
  for (const ComponentEntry& e : All<Camera>()) {
    const SceneObject* o = Resolve(e.object);
    if (!o || o->removed || !e.component->enabled() || !ActiveInHierarchy(*o)) continue;
    const SceneObject*& best = o->tag == "MainCamera" ? tagged : first;
    if (!best || o->order < best->order) best = o;
  }
  if (tagged) return Handle(tagged->id);
  return first ? Handle(first->id) : GameObject();
}

GameObject Engine::Clone(const Template& t, Vec3 position, Quat rotation) {
  const TemplateData& data = t.get();
  SceneLoader loader(*this);
  ObjectId root = loader.Instantiate(data);
  GameObject g = Handle(root);
  g.transform().SetPosition(position);
  g.transform().SetRotation(rotation);
  trace_.Event("clone", {{"template", data.name}, {"object", g.name()}, {"position", {position.x, position.y, position.z}}});
  Awaken(root);
  return g;
}

void Engine::Remove(GameObject object) {
  SceneObject* o = Resolve(object.id());
  if (!o || o->removed) return;
  trace_.Event("removed", {{"object", o->name}});
  NoteChange(SceneChange::Kind::Removed, o->id);
  std::vector<ObjectId> stack{o->id};
  while (!stack.empty()) {
    SceneObject* cur = Resolve(stack.back());
    stack.pop_back();
    if (!cur) continue;
    cur->removed = true;
    for (auto& c : cur->components) {
      scheduler_.Forget(*c);
      if (auto* a = c->As<AudioSource>()) a->Silence();
    }
    for (ObjectId ch : cur->children) stack.push_back(ch);
  }
  anyRemoved_ = true;
}

void Engine::FreeRemoved() {
  if (!anyRemoved_) return;
  if (devices_.physics) devices_.physics->ObjectsRemoving(*this);
  anyRemoved_ = false;
  std::vector<ObjectId> doomed;
  for (ObjectId id : order_)
    if (SceneObject* o = Resolve(id); o && o->removed) doomed.push_back(id);
  for (ObjectId id : doomed) {
    SceneObject* o = Resolve(id);
    if (SceneObject* p = Resolve(o->parent); p && !p->removed) std::erase(p->children, id);
  }
  for (ObjectId id : doomed) Free(id);
  std::erase_if(order_, [this](ObjectId id) { return Resolve(id) == nullptr; });
  DropFreedComponents();
}

void Engine::DropUnawakened(const std::vector<ObjectId>& ids) {
  for (ObjectId id : ids) Free(id);
  std::erase_if(order_, [this](ObjectId id) { return Resolve(id) == nullptr; });
  DropFreedComponents();
}

void Engine::Free(ObjectId id) {
  Slot& s = slots_[id.index];
  if (s.generation != id.generation || !s.object) return;
  for (auto& c : s.object->components) scheduler_.Forget(*c);
  s.object.reset();
  ++s.generation;  // every handle to it is unset from now on
  free_.push_back(id.index);
}

// ---- scenes --------------------------------------------------------------------------------

void Engine::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList().size())) {
    ReportError("no scene with build index " + std::to_string(buildIndex));
    return;
  }
  pendingLoad_ = buildIndex;
  if (playTimeUp()) NaturalStop();  // leaving a round ends it
}

void Engine::LoadScene(std::string_view name) {
  int index = assets_.BuildIndex(std::string(name));
  if (index < 0) {
    ReportError("no scene named '" + std::string(name) + "'");
    return;
  }
  pendingLoad_ = index;
  if (playTimeUp()) NaturalStop();
}

void Engine::SetPreferences(const Preferences& p) {
  // A run started muted stays so until the volume itself is set.
  if (devices_.audio && p.volume != config_.preferences.volume) devices_.audio->SetVolume(p.volume);
  config_.preferences = p;
  config_.playLimit = 60.0f * static_cast<float>(p.timeLimit);
  trace_.Event("preferences", {{"volume", p.volume}, {"assist", p.assist}, {"timeLimit", p.timeLimit}, {"christmas", p.christmas}});
  if (keepPreferences_) keepPreferences_(p);
}

bool Engine::NaturalStop() {
  if (!playTimeUp()) return false;
  const int bed = assets_.BuildIndex(kGoodnight);
  if (bed < 0) return false;  // content without a goodnight scene plays on
  if (pendingLoad_ != bed) trace_.Event("bedtime", {{"played", played_}});
  pendingLoad_ = bed;
  return true;
}

void Engine::UnloadScene() {
  if (devices_.physics) devices_.physics->SceneUnloading(*this);
  if (devices_.navigation) devices_.navigation->SceneUnloading(*this);
  if (devices_.audio) devices_.audio->StopAll();
  scheduler_.Clear();
  for (ObjectId id : order_) Free(id);
  order_.clear();
  for (PhaseList* list : {&starting_, &updating_, &lateUpdating_, &animating_}) list->Clear();
  Touch();
  for (auto& [type, list] : types_) list.items.clear();
  changesBase_ += changes_.size();
  changes_.clear();
  anyRemoved_ = false;
  sky_ = Material();
  uiPops_.Clear();
  helpTargets_.reset();
}

void Engine::LoadNow(int index) {
  UnloadScene();
  sceneIndex_ = index;
  sceneName_ = buildList()[static_cast<std::size_t>(index)];
  if (sceneName_ == kGoodnight) played_ = 0;  // the next round, once a parent lets it begin, has all its time
  SceneLoader loader(*this);
  loading_ = true;
  try {
    loader.LoadScene(sceneName_);
  } catch (...) {
    loading_ = false;
    UnloadScene();
    throw;
  }
  loading_ = false;
  // The devices read the new scene whole: the load's own changes are no news to them.
  changesBase_ += changes_.size();
  changes_.clear();
  announceScene_ = true;
  if (devices_.physics) devices_.physics->SceneLoaded(*this);
  if (devices_.navigation) devices_.navigation->SceneLoaded(*this);
  MarkGates();
}

// ---- dispatch from devices -----------------------------------------------------------------

void Engine::DispatchTrigger(ObjectId self, Collider& other, bool enter) {
  SceneObject* o = Resolve(self);
  if (!o || o->removed) return;
  for (std::size_t i = 0; i < o->components.size(); ++i) {
    Component& c = *o->components[i];
    if (!c.awoken) continue;
    if (enter && c.classInfo().triggerEnters) Guard(c, "OnTriggerEnter", [&] { c.OnTriggerEnter(other); });
    else if (!enter && c.classInfo().triggerExits) Guard(c, "OnTriggerExit", [&] { c.OnTriggerExit(other); });
    if (!Resolve(self) || o->removed) return;
  }
}

void Engine::DispatchCollision(ObjectId self, const Collision& collision) {
  SceneObject* o = Resolve(self);
  if (!o || o->removed) return;
  for (std::size_t i = 0; i < o->components.size(); ++i) {
    Component& c = *o->components[i];
    if (c.awoken && c.classInfo().collisionEnters) Guard(c, "OnCollisionEnter", [&] { c.OnCollisionEnter(collision); });
    if (!Resolve(self) || o->removed) return;
  }
}

void Engine::DispatchTap(ObjectId id) {
  SceneObject* o = Resolve(id);
  if (!o || o->removed || !ActiveInHierarchy(*o) || !HasEnabledCollider(*o)) return;
  trace_.Event("tap", {{"object", o->name}});
  for (std::size_t i = 0; i < o->components.size(); ++i) {
    Component& c = *o->components[i];
    if (c.awoken && c.classInfo().tapReleases) Guard(c, "OnTapRelease", [&] { c.OnTapRelease(); });
    if (!Resolve(id) || o->removed || !ActiveInHierarchy(*o)) return;
  }
}

void Engine::PointerDown(float x, float y) {
  pointerDownOn_ = devices_.physics ? devices_.physics->Pick(*this, x, y) : ObjectId{};
}

void Engine::PointerUp(float x, float y) {
  if (!devices_.physics || pointerDownOn_.generation == 0) return;
  ObjectId up = devices_.physics->Pick(*this, x, y);
  if (up == pointerDownOn_) input_.pickedTaps.push_back(up);
  pointerDownOn_ = {};
}

// ---- time, app, random, rendering ----------------------------------------------------------

void Engine::SetTimeScale(float scale) {
  scale = std::max(0.0f, scale);
  if (scale == timeScale_) return;
  timeScale_ = scale;
  trace_.Event("timescale", {{"value", scale}});
}

void Engine::SetAudioPaused(bool paused) {
  if (paused == audioPaused_) return;
  audioPaused_ = paused;
  trace_.Event("audio_pause", {{"value", paused}});
  if (devices_.audio) devices_.audio->SetPaused(paused);
}

bool Engine::ControlHeld(std::string_view control) {
  if (input_.controls.find(control) == input_.controls.end()) return false;
  // A hidden pedal cannot be pressed, and neither can the key that stands in for it: a vehicle
  // waits under an opening screen.
  bool pedal = false;
  for (const ComponentEntry& e : All<Button>()) {
    SceneObject* o = Resolve(e.object);
    if (!o || o->removed || o->name != control) continue;
    if (ActiveInHierarchy(*o)) return true;
    pedal = true;
  }
  return !pedal;
}

bool Engine::BackKeyClaimed() const {
  if (backOwner_.generation == 0 || backOwner_.index >= slots_.size()) return false;
  const Slot& s = slots_[backOwner_.index];
  if (s.generation != backOwner_.generation || !s.object || s.object->removed) return false;
  for (const SceneObject* p = s.object.get(); p;) {
    if (!p->activeSelf) return false;
    const ObjectId up = p->parent;
    p = up.generation && up.index < slots_.size() && slots_[up.index].generation == up.generation ? slots_[up.index].object.get() : nullptr;
  }
  return true;
}

void Engine::Quit() {
  if (quit_) return;
  quit_ = true;
  trace_.Event("quit");
}

float Engine::RandomValue() {
  // Both ends included: the generator's full range maps onto 0..1.
  return static_cast<float>(static_cast<double>(rng_()) / static_cast<double>(std::mt19937::max()));
}

int Engine::RandomRange(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // Written out rather than std::uniform_int_distribution, whose algorithm each standard library
  // picks for itself: a seed must give the same run on every platform. This is the multiply-and-
  // reject method (Lemire), the one libstdc++ uses, so desktop runs keep their outcomes.
  const auto range = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
  std::uint64_t product = std::uint64_t{static_cast<std::uint32_t>(rng_())} * range;
  if (static_cast<std::uint32_t>(product) < range) {
    const std::uint32_t threshold = static_cast<std::uint32_t>(-range) % range;
    while (static_cast<std::uint32_t>(product) < threshold) product = std::uint64_t{static_cast<std::uint32_t>(rng_())} * range;
  }
  return static_cast<int>(min + static_cast<std::int64_t>(product >> 32));
}

float Engine::RandomRange(float min, float max) { return min + (max - min) * RandomValue(); }

Shader Engine::FindShader(std::string_view name) {
  if (name == "Bumped Specular" || name == "Unlit") return Shader{std::string(name)};
  return Shader{};
}

}  // namespace pradera
