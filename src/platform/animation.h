#pragma once
// The two kinds of animation component: a clip player of named keyframe clips, and a small
// state machine switched on and driven by bool parameters.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/component.h"

namespace pradera {

// Keyframes for one child transform (path below the animated object; empty for the object).
struct AnimTrack {
  std::string path;
  std::vector<float> times;
  std::vector<Vec3> positions;  // empty, or one per time
  std::vector<Vec3> eulers;     // degrees
  std::vector<Vec3> scales;
};

// A named event of a clip: when the clip plays past `time`, the method registered under
// `method` is called on the components of the animated object that have one.
struct AnimEvent {
  float time = 0;
  std::string method;
};

struct AnimClipData {
  static constexpr const char* kKind = "animation clip";
  std::string name;
  float length = 0;
  bool loop = false;
  std::vector<AnimTrack> tracks;
  std::vector<AnimEvent> events;  // in time order
};
using AnimClip = AssetRef<AnimClipData>;

class Animation : public Component {
 public:
  // Scene-configured: the clips by their names, the clip played on start, the blend time.
  std::vector<AnimClip> clips;
  std::string playAutomatically;
  float crossFadeTime = 0.25f;

  // An unknown clip name is reported by the engine and ignored.
  void CrossFade(const std::string& name);
  void PlayQueued(const std::string& name);
  void Play(const std::string& name);
  void Stop();
  bool IsPlaying(const std::string& name) const { return current_ == name; }
  bool HasClip(const std::string& name) const { return Find(name) != nullptr; }

  // Observable state.
  const std::string& current() const { return current_; }
  const std::vector<std::string>& queued() const { return queue_; }
  float currentTime() const { return time_; }

  void Start() override;
  // Engine side: advance by dt and pose the transforms.
  void Advance(float dt);
  const AnimClipData* Find(const std::string& name) const;

 private:
  void Begin(const std::string& name, float blend);
  void Pose(float dt, std::vector<std::string>& due);  // the events it passed go to `due`
  std::string current_;
  std::vector<std::string> queue_;
  float time_ = 0;
  float blend_ = 0, blendLeft_ = 0;
  std::string previous_;
  float previousTime_ = 0;
};

class Animator : public Component {
 public:
  // Scene-configured: the clip played when the machine is switched on, and for each bool
  // parameter the clip played when it turns true (and, optionally, when it turns false).
  AnimClip entry;
  std::vector<std::string> parameters;
  std::vector<AnimClip> whenTrue;
  std::vector<AnimClip> whenFalse;

  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  const std::map<std::string, bool>& bools() const { return bools_; }
  const std::string& currentClip() const { return current_; }

  void OnEnable() override;
  void Advance(float dt);

 private:
  void Play(const AnimClip& clip);
  std::map<std::string, bool> bools_;
  AnimClip playing_;
  std::string current_;
  float time_ = 0;
};

// Poses the transforms below `root` for `clip` at time t (weight 1 replaces, less blends).
void SampleClip(GameObject root, const AnimClipData& clip, float t, float weight);

}  // namespace pradera
