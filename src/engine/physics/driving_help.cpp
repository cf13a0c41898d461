#include "engine/physics/driving_help.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/game.h"
#include "platform/navigation.h"

namespace pradera {
namespace {

const char* const kFlowerTags[] = {"flor1", "flor2", "flor3", "flor4"};
const char* const kChaserTags[] = {"toro", "toro_solo"};
constexpr float kRepick = 0.5f;       // seconds between looks for a nearer flower
constexpr float kGiveUp = 8;          // seconds without getting a metre closer: try another
constexpr float kSkipFor = 20;        // seconds a flower given up is left alone
constexpr float kLead = 6;            // the guide waits this far ahead
constexpr float kLost = 14;           // further than this, the guide comes back to the vehicle
constexpr float kDeadZone = 5;        // degrees off the aim left unsteered, so it does not weave
constexpr float kSharpTurn = 55;      // degrees: ease off to take it
constexpr float kChaserWatch = 9;     // metres
constexpr float kChaserBrake = 5;

float Flat(Vec3 a, Vec3 b) { return glm::length(Vec3(a.x - b.x, 0, a.z - b.z)); }

bool Alive(const GameObject& o) { return o.IsSet() && o.activeInHierarchy(); }

// The flower tags worth heading for: those the scene's rules name, every colour while they name none.
std::vector<std::string> Wanted(const Game& game) {
  if (const auto& targets = game.helpTargets()) return *targets;
  return {std::begin(kFlowerTags), std::end(kFlowerTags)};
}

bool IsWanted(const Game& game, const GameObject& flower) {
  const std::vector<std::string> wanted = Wanted(game);
  return std::any_of(wanted.begin(), wanted.end(), [&](const std::string& tag) { return flower.CompareTag(tag); });
}

}  // namespace

void DrivingHelp::PickFlower(Game& game, Vec3 from) {
  std::vector<Vec3> chasers;
  for (const char* tag : kChaserTags)
    for (const GameObject& c : game.FindAllWithTag(tag)) chasers.push_back(c.transform().position());
  // The nearest flower, but not one a chaser stands nearer to: the way there runs into it.
  GameObject best;
  float bestDistance = 0;
  bool bestGuarded = false;
  for (const std::string& tag : Wanted(game))
    for (const GameObject& f : game.FindAllWithTag(tag)) {
      if (std::find(skipped_.begin(), skipped_.end(), f) != skipped_.end()) continue;
      const Vec3 p = f.transform().position();
      const float d = Flat(p, from);
      const bool guarded = std::any_of(chasers.begin(), chasers.end(), [&](Vec3 c) { return Flat(p, c) < d; });
      if (!best.IsSet() || (!guarded && bestGuarded) || (guarded == bestGuarded && d < bestDistance))
        best = f, bestDistance = d, bestGuarded = guarded;
    }
  if (best != flower_) {
    flower_ = best;
    closest_ = bestDistance;
    sinceCloser_ = 0;
  }
}

// Where to head: the guide on its way to the flower, or the flower itself once it is near.
Vec3 DrivingHelp::Aim(Game& game, GameObject vehicle) {
  const Vec3 at = vehicle.transform().position();
  const Vec3 flower = flower_.transform().position();
  if (!lookedForGuide_) {
    guide_ = game.Find(kGuide);
    lookedForGuide_ = true;
  }
  auto* agent = guide_.IsSet() ? guide_.TryGet<NavMeshAgent>() : nullptr;
  if (!agent || Flat(flower, at) < 4) return flower;
  if (!agent->enabled() || Flat(guide_.transform().position(), at) > kLost) {
    agent->SetEnabled(true);
    agent->Warp(at);
  }
  if (!agent->hasDestination() || Flat(agent->destination(), flower) > 0.5f) agent->SetDestination(flower);
  const float ahead = Flat(guide_.transform().position(), at);
  agent->isStopped = ahead > kLead;
  return ahead > 1.5f ? guide_.transform().position() : flower;
}

physics::DriveControls DrivingHelp::Controls(Game& game, GameObject vehicle, physics::DriveControls held, float speed,
                                             float dt) {
  if (!held.forward || held.left || held.right || held.back) return held;  // the child drives
  const Vec3 at = vehicle.transform().position();
  skippedFor_ += dt;
  if (skippedFor_ > kSkipFor) skipped_.clear(), skippedFor_ = 0;
  sincePick_ += dt;
  // A colour just completed is no longer worth the way: another at once.
  if (!Alive(flower_) || !IsWanted(game, flower_) || sincePick_ >= kRepick) {
    sincePick_ = 0;
    PickFlower(game, at);
  }
  if (!Alive(flower_)) return held;
  const float d = Flat(flower_.transform().position(), at);
  sinceCloser_ += dt;
  if (d < closest_ - 1) closest_ = d, sinceCloser_ = 0;
  if (sinceCloser_ > kGiveUp) {
    skipped_.push_back(flower_);
    flower_ = {};
    return held;
  }

  const Vec3 aim = Aim(game, vehicle) - at;
  const Vec3 fwd = vehicle.transform().forward(), right = vehicle.transform().right();
  float angle = glm::degrees(std::atan2(glm::dot(aim, right), glm::dot(aim, fwd)));
  bool brake = false;
  // A chaser ahead: turn away from it, and stop short of it.
  for (const char* tag : kChaserTags)
    for (const GameObject& c : game.FindAllWithTag(tag)) {
      const Vec3 to = c.transform().position() - at;
      const float dist = Flat(c.transform().position(), at);
      if (dist > kChaserWatch || dist < 0.01f) continue;
      const float side = glm::dot(to, right), front = glm::dot(to, fwd) / dist;
      if (front < 0.3f) continue;
      angle = side > 0 ? -90.0f : 90.0f;
      brake = brake || dist < kChaserBrake;
    }
  physics::DriveControls out;
  out.right = angle > kDeadZone;
  out.left = angle < -kDeadZone;
  out.forward = !brake && (std::abs(angle) < kSharpTurn || speed < 2.5f);
  return out;
}

}  // namespace pradera
