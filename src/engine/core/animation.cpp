/*
 * Moves scene objects along keyframed clips, through a by-name player with cross-fades and a
 * queue, and a player driven by named booleans. In both, a frame advances the clock, collects the
 * events passed on the way, writes the sampled pose into the objects' local transforms, and only
 * then calls the event methods. Sampling keeps no pose of its own: it mixes into whatever the
 * transforms hold, which is what a fade starts from.
 */
#include "platform/animation.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace pradera {
namespace {

// Linear between neighbouring keys and held flat outside them. Needs at least one time, ascending
// order and one key per time. With times 0 and 2, t = 0.5 gives u = 0.25. Two keys at the same
// time make a jump: the first is returned at that time, and the second is the starting point just
// after it.
Vec3 Sample(const std::vector<float>& times, const std::vector<Vec3>& keys, float t) {
  if (t <= times.front()) return keys.front();
  for (std::size_t i = 1; i < times.size(); ++i)
    if (t <= times[i]) {
      float span = times[i] - times[i - 1];
      float u = span > 0 ? (t - times[i - 1]) / span : 1.0f;
      return keys[i - 1] + (keys[i] - keys[i - 1]) * u;
    }
  return keys.back();
}

// The methods of the events a clip passes from `from` to `to`; the start of a clip counts
// (an event at 0 is due in its first frame), and `through` takes in an event right at `to`
// (the end of a clip that stops).
void Due(const AnimClipData& clip, float from, float to, bool through, std::vector<std::string>& out) {
  for (const AnimEvent& e : clip.events)
    if (e.time >= from && (e.time < to || (through && e.time == to))) out.push_back(e.method);
}

// Calls each due event on the components of the animated object that registered its method.
void Fire(Component& player, const std::vector<std::string>& due) {
  Engine& e = EngineOf(player);
  for (const std::string& method : due) {
    // Looked up again for each method, because the handler called before may have removed the
    // object; the remaining events are then dropped.
    SceneObject* o = e.Resolve(player.gameObject().id());
    if (!o || o->removed) return;
    e.trace().Event("anim_event", {{"object", o->name}, {"method", method}});
    // Targets are collected before any call, so a handler that adds a component does not disturb
    // the walk over the component list.
    std::vector<Component*> targets;
    for (auto& c : o->components)
      if (c->classInfo().methods.count(method)) targets.push_back(c.get());
    if (targets.empty()) e.ReportMissing(&player, "AnimationEvent", "method '" + method + "' on '" + o->name + "'");
    for (Component* c : targets) e.Guard(*c, method, [&] { c->classInfo().methods.find(method)->second(*c); });
  }
}

}  // namespace

// Weight 1 overwrites the local transform, 0 leaves it, and values between mix with what is there
// now. A track whose path finds no object is skipped, as is a channel without keys. Euler angles
// are interpolated before conversion, so keys of 0 and 360 degrees make a full turn.
void SampleClip(GameObject root, const AnimClipData& clip, float t, float weight) {
  weight = std::clamp(weight, 0.0f, 1.0f);
  for (const AnimTrack& track : clip.tracks) {
    GameObject target = track.path.empty() ? root : root.transform().Find(track.path);
    if (!target) continue;
    SceneObject& o = target.data();
    if (!track.positions.empty()) o.localPosition = glm::mix(o.localPosition, Sample(track.times, track.positions, t), weight);
    if (!track.eulers.empty())
      o.localRotation = glm::normalize(glm::slerp(o.localRotation, EulerToQuat(Sample(track.times, track.eulers, t)), weight));
    if (!track.scales.empty()) o.localScale = glm::mix(o.localScale, Sample(track.times, track.scales, t), weight);
  }
}

// ---- clip player ---------------------------------------------------------------------------

const AnimClipData* Animation::Find(const std::string& name) const {
  for (const AnimClip& c : clips)
    if (c && c->name == name) return &c.get();
  return nullptr;
}

// A clip already begun by an earlier call wins over the automatic one.
void Animation::Start() {
  if (!playAutomatically.empty() && current_.empty()) Play(playAutomatically);
}

void Animation::Begin(const std::string& name, float blend) {
  previous_ = current_;
  previousTime_ = time_;
  current_ = name;
  time_ = 0;
  blend_ = blend;
  blendLeft_ = blend;
}

void Animation::CrossFade(const std::string& name) {
  if (!Find(name)) {
    EngineOf(*this).ReportMissing(this, "CrossFade", "animation clip '" + name + "'");
    return;
  }
  queue_.clear();
  Begin(name, crossFadeTime);
  EngineOf(*this).trace().Event("anim", {{"object", gameObject().name()}, {"clip", name}, {"how", "crossfade"}});
}

void Animation::Play(const std::string& name) {
  if (!Find(name)) {
    EngineOf(*this).ReportMissing(this, "Play", "animation clip '" + name + "'");
    return;
  }
  queue_.clear();
  Begin(name, 0);
  EngineOf(*this).trace().Event("anim", {{"object", gameObject().name()}, {"clip", name}, {"how", "play"}});
}

// Starts at once when idle. Otherwise the clip waits for the current one to reach its end; a
// looping clip finishes its pass and then gives way.
void Animation::PlayQueued(const std::string& name) {
  if (!Find(name)) {
    EngineOf(*this).ReportMissing(this, "PlayQueued", "animation clip '" + name + "'");
    return;
  }
  EngineOf(*this).trace().Event("anim", {{"object", gameObject().name()}, {"clip", name}, {"how", "queue"}});
  if (current_.empty()) Begin(name, 0);
  else queue_.push_back(name);
}

// The objects stay in the pose last written, and no further events are collected.
void Animation::Stop() {
  current_.clear();
  queue_.clear();
}

void Animation::Advance(float dt) {
  std::vector<std::string> due;  // fired once this frame's pose is done: an event may start another clip
  Pose(dt, due);
  if (!due.empty()) Fire(*this, due);
}

void Animation::Pose(float dt, std::vector<std::string>& due) {
  if (current_.empty()) return;
  const AnimClipData* clip = Find(current_);
  if (!clip) {
    current_.clear();
    return;
  }
  const float before = time_;
  time_ += dt;
  if (time_ >= clip->length) {
    if (clip->loop && queue_.empty()) {
      Due(*clip, before, clip->length, false, due);
      // Wrapping keeps the overshoot: for a clip of length 1, going from 0.9 by 0.3 gives 1.2,
      // then 0.2, and the events in 0.9..1 and 0..0.2 are due.
      time_ = clip->length > 0 ? std::fmod(time_, clip->length) : 0;
      Due(*clip, 0, time_, false, due);
    } else if (!queue_.empty()) {
      Due(*clip, before, clip->length, true, due);
      // The finished clip's last pose is written in full first, since the next clip may have no
      // track for some of these objects.
      SampleClip(gameObject(), *clip, clip->length, 1);
      std::string next = queue_.front();
      queue_.erase(queue_.begin());
      // The next clip starts at exactly 0 and the overshoot is dropped. Its own events at 0 are
      // collected in the following frame, whose range begins there.
      Begin(next, 0);
      clip = Find(current_);
      if (!clip) return;
    } else {
      Due(*clip, before, clip->length, true, due);
      SampleClip(gameObject(), *clip, clip->length, 1);
      current_.clear();
      return;
    }
  } else {
    Due(*clip, before, time_, false, due);
  }
  float weight = 1;
  if (blendLeft_ > 0) {
    blendLeft_ = std::max(0.0f, blendLeft_ - dt);
    // The weight applies to a pose already mixed in earlier frames, so the old pose fades faster
    // than the weight rises. A 0.3 s fade in steps of 0.1 has weights 1/3, 2/3 and 1, leaving 2/3,
    // 2/9 and none of a still starting pose.
    weight = blend_ > 0 ? 1.0f - blendLeft_ / blend_ : 1.0f;
  }
  SampleClip(gameObject(), *clip, time_, weight);
}

// ---- state machine -------------------------------------------------------------------------

void Animator::Play(const AnimClip& clip) {
  // An empty clip is ignored, so a parameter value without a clip leaves the current one running.
  if (!clip) return;
  playing_ = clip;
  current_ = clip->name;
  time_ = 0;
}

void Animator::OnEnable() { Play(entry); }

void Animator::SetBool(const std::string& name, bool value) {
  // A name not seen before starts as false, so setting it to false first counts as no change and
  // plays nothing.
  bool& slot = bools_[name];
  const bool changed = slot != value;
  slot = value;
  if (!changed) return;
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i] == name) {
      // The clip lists run parallel to the parameter list and may be shorter; an index past their
      // end plays nothing.
      const auto& clips = value ? whenTrue : whenFalse;
      if (i < clips.size()) Play(clips[i]);
    }
}

bool Animator::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void Animator::Advance(float dt) {
  if (!playing_) return;
  const AnimClipData& clip = playing_.get();
  const float before = time_;
  time_ += dt;
  std::vector<std::string> due;
  if (time_ >= clip.length) {
    if (clip.loop) {
      Due(clip, before, clip.length, false, due);
      time_ = clip.length > 0 ? std::fmod(time_, clip.length) : 0;
      Due(clip, 0, time_, false, due);
      SampleClip(gameObject(), clip, time_, 1);
    } else {
      Due(clip, before, clip.length, true, due);
      SampleClip(gameObject(), clip, clip.length, 1);
      // Cleared before the events fire, so a clip started by a handler is not wiped out. The
      // current name is kept.
      playing_ = AnimClip();
    }
  } else {
    Due(clip, before, time_, false, due);
    SampleClip(gameObject(), clip, time_, 1);
  }
  if (!due.empty()) Fire(*this, due);
}

}  // namespace pradera
