#pragma once
// A bounded breadth-first walk over the states a child reaches from every scene of the game,
// states merged by their signature, the runs shared out over threads.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "explorer/replay.h"

namespace pradera::explorer {

class Walk {
 public:
  Walk(RuntimePlatform platform, int threads);

  // Every state found within `depth` actions of a scene's start is tried with all it offers;
  // then, where a state seems to lead nowhere, the walk goes on from there a little further.
  // `scenes` is the build list, the scene the app opens on first.
  void Explore(const std::vector<std::string>& scenes, int depth);

  // Each problem names the state (its presses from a scene's start) and what is wrong:
  //  - an engine report, or a loading screen that stays longer than 5 s;
  //  - no way back to the menu within a few presses;
  //  - in a scene with a vehicle, no way into play without leaving it (forward moves the vehicle
  //    and the camera follows; in the football scene the ball is pushed);
  //  - holding forward drives the vehicle out of the camera's view;
  //  - a time scale other than 1, or paused sound, that no shown button brings back.
  std::vector<std::string> Problems() const;
  // Every state found, with the presses that reach it first.
  std::vector<std::string> States() const;

  int states() const { return static_cast<int>(nodes_.size()); }
  int runs() const { return runs_; }
  int presses() const { return presses_; }
  int depth() const { return depth_; }      // every state this many actions deep was checked
  int deepest() const { return deepest_; }  // the longest press sequence replayed

 private:
  struct Edge {
    Action action;
    int to = -1;
    std::vector<std::string> reports;
    double loadingSeconds = 0;
    bool plays = false;  // held forward: the vehicle went with the camera, or the ball moved
  };
  struct Node {
    Observed seen;
    Start start;
    std::vector<Action> path;  // from the boot of `start`
    int level = 0;             // actions since its scene's start
    bool expanded = false;
    std::vector<Edge> edges;
  };
  std::vector<Action> ActionsOf(const Node& n) const;
  // Boots each scene; returns the states found new.
  std::vector<int> Boot(const std::vector<std::string>& scenes);
  // Tries everything on each of `nodes`; returns the states found new.
  std::vector<int> Expand(const std::vector<int>& nodes);
  // Runs each (start, presses) on the threads.
  std::vector<Observed> RunAll(const std::vector<std::pair<Start, std::vector<Action>>>& runs);
  // The state of that signature, added when new (then `fresh` is set).
  int Add(const Start& start, std::vector<Action> path, const Observed& seen, bool& fresh);
  std::string Where(const Node& n) const;
  bool Plays(int node) const;
  bool Leads(int node, bool (Walk::*goal)(int) const, bool sameScene, int presses) const;
  bool InMenu(int node) const { return nodes_[node].seen.scene == "menu"; }
  bool Unresolved(int node) const;

  RuntimePlatform platform_;
  std::vector<std::unique_ptr<Runner>> runners_;  // one a thread
  std::vector<Node> nodes_;
  std::unordered_map<std::string, int> bySignature_;
  std::vector<std::string> bootProblems_;
  int depth_ = 0;
  int runs_ = 0, presses_ = 0, deepest_ = 0;
};

}  // namespace pradera::explorer
