/*
 * Maps the game as a graph of states by replaying action sequences, each from a scene's boot.
 * Explore drives it: Boot adds the starting nodes, Expand makes one run for each action a node
 * offers, RunAll replays that batch on the threads, and Add files the results on the calling
 * thread, merging those with equal signatures. Problems reads the finished graph, so Explore has
 * to come first. Nodes are named by their index in nodes_, since the vector moves them as it
 * grows.
 */
#include "explorer/walk.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <map>
#include <thread>

namespace pradera::explorer {
namespace {

constexpr int kFewPresses = 3;      // the menu is never further away than this
constexpr int kPlayPresses = 8;     // nor play, in a scene that has it
constexpr int kFurther = 2;         // how far past the depth a state that leads nowhere is followed

}  // namespace

// Zero or a negative thread count still gives one runner, which RunAll needs because it uses
// runners_[0] without asking.
Walk::Walk(RuntimePlatform platform, int threads) : platform_(platform) {
  for (int i = 0; i < std::max(1, threads); ++i) runners_.push_back(std::make_unique<Runner>());
}

// Workers draw indexes from one shared counter, so a long run holds up only its own thread. Each
// result goes to the slot of its run, which keeps `out` in the order of `runs` whichever thread
// finishes first.
std::vector<Observed> Walk::RunAll(const std::vector<std::pair<Start, std::vector<Action>>>& runs) {
  std::vector<Observed> out(runs.size());
  std::atomic<std::size_t> next{0};
  auto work = [&](Runner& runner) {
    // Each index goes to one worker, so the writes to `out` need no lock. A worker ends when its
    // draw is past the last run.
    for (std::size_t i; (i = next++) < runs.size();) out[i] = runner.Replay(runs[i].first, runs[i].second);
  };
  // The calling thread serves as the first worker: four runners start three threads. std::ref is
  // needed because std::thread copies its arguments and a Runner, which holds a unique_ptr, can't
  // be copied.
  std::vector<std::thread> threads;
  for (std::size_t t = 1; t < runners_.size(); ++t) threads.emplace_back(work, std::ref(*runners_[t]));
  work(*runners_[0]);
  for (auto& t : threads) t.join();
  // The totals are plain ints, so they are touched only after the join.
  runs_ += static_cast<int>(runs.size());
  for (auto& [start, path] : runs) {
    presses_ += static_cast<int>(path.size());
    deepest_ = std::max(deepest_, static_cast<int>(path.size()));
  }
  return out;
}

// The first path to a signature stays; a later run that ends in the same state drops its path and
// gets the old index. A new node has level 0 until the caller sets another.
int Walk::Add(const Start& start, std::vector<Action> path, const Observed& seen, bool& fresh) {
  const std::string sig = seen.Signature();
  // The size before the push_back below is the index the new node will get.
  auto [it, made] = bySignature_.try_emplace(sig, static_cast<int>(nodes_.size()));
  fresh = made;
  if (made) {
    Node n;
    n.seen = seen;
    n.start = start;
    n.path = std::move(path);
    // A quit app offers nothing more.
    n.expanded = seen.quit;
    nodes_.push_back(std::move(n));
  }
  return it->second;
}

// A gate is among the buttons as well, so it is both pressed and held. Two buttons, one of them a
// gate, and a vehicle give five actions: two presses, back, forward and one hold.
std::vector<Action> Walk::ActionsOf(const Node& n) const {
  std::vector<Action> out;
  for (const std::string& b : n.seen.buttons) out.push_back({Action::Kind::Press, b});
  out.push_back({Action::Kind::Back, ""});
  if (n.seen.hasVehicle) out.push_back({Action::Kind::Forward, ""});
  for (const std::string& g : n.seen.gates) out.push_back({Action::Kind::ParentHold, g});
  return out;
}

// No engine is kept between runs, so each action is tried by replaying the node's whole path with
// that action at its end. jobs[k] remembers which node and action runs[k] came from.
std::vector<int> Walk::Expand(const std::vector<int>& which) {
  std::vector<std::pair<int, Action>> jobs;
  std::vector<std::pair<Start, std::vector<Action>>> runs;
  for (int i : which) {
    if (nodes_[i].expanded) continue;
    for (const Action& a : ActionsOf(nodes_[i])) {
      std::vector<Action> path = nodes_[i].path;
      path.push_back(a);
      jobs.push_back({i, a});
      runs.push_back({nodes_[i].start, std::move(path)});
    }
  }
  std::vector<Observed> seen = RunAll(runs);
  std::vector<int> fresh;
  // Add may move the nodes in memory, so this loop goes by index and holds no reference to a node
  // across the call.
  for (std::size_t k = 0; k < jobs.size(); ++k) {
    auto [from, action] = jobs[k];
    bool made = false;
    const int to = Add(runs[k].first, runs[k].second, seen[k], made);
    // A state already known keeps the level it was first found at.
    if (made) {
      nodes_[to].level = nodes_[from].level + 1;
      fresh.push_back(to);
    }
    // The edge is stored even when it leads to a known state or back to the same one; Leads and
    // Problems depend on these.
    Edge e{action, to, seen[k].reports, seen[k].loadingSeconds, seen[k].drove || seen[k].pushedBall};
    nodes_[from].edges.push_back(std::move(e));
  }
  // The flag is set only after the batch, so an index given twice in `which` would run twice. The
  // callers list each once.
  for (int i : which) nodes_[i].expanded = true;
  return fresh;
}

// A start has no edge that could carry its reports or loading time, so they go to bootProblems_.
std::vector<int> Walk::Boot(const std::vector<std::string>& scenes) {
  std::vector<std::pair<Start, std::vector<Action>>> roots;
  for (const std::string& s : scenes) roots.push_back({{s, platform_}, {}});
  std::vector<Observed> seen = RunAll(roots);
  std::vector<int> fresh;
  for (std::size_t k = 0; k < roots.size(); ++k) {
    for (const std::string& r : seen[k].reports) bootProblems_.push_back("scene '" + roots[k].first.scene + "' at its start: engine report: " + r);
    if (seen[k].loadingSeconds > kLoadingLimit)
      bootProblems_.push_back("scene '" + roots[k].first.scene + "' at its start: the loading screen stays more than 5 s");
    bool made = false;
    const int n = Add(roots[k].first, {}, seen[k], made);
    if (made) fresh.push_back(n);
  }
  return fresh;
}

// `scenes` must hold at least one name, as front() is read at once.
void Walk::Explore(const std::vector<std::string>& scenes, int depth) {
  // The app opens on the first scene. A scene it leads to in one press starts there, with the
  // game-wide state as a child gets it (the game chosen); the others are booted by themselves.
  const std::vector<int> first = Boot({scenes.front()});
  // Expand gave these level 1. Back at 0 they get the full depth: with depth 4, a scene entered by
  // one press is followed four actions past its entry.
  for (int n : Expand(first))
    if (nodes_[n].seen.scene != scenes.front()) nodes_[n].level = 0;
  std::vector<std::string> rest;
  for (std::size_t i = 1; i < scenes.size(); ++i)
    if (std::none_of(nodes_.begin(), nodes_.end(), [&](const Node& n) { return n.seen.scene == scenes[i]; })) rest.push_back(scenes[i]);
  Boot(rest);
  // Breadth first: all states one action further at a time.
  for (int d = 0; d < depth; ++d) {
    // With depth 2 this expands levels 0 and 1; states of level 2 are found but not yet tried.
    std::vector<int> frontier;
    for (int i = 0; i < states(); ++i)
      if (nodes_[i].level == d && !nodes_[i].expanded) frontier.push_back(i);
    Expand(frontier);
  }
  depth_ = depth;
  // A state that seems to lead nowhere may only lack its own presses: follow it a little further.
  for (;;) {
    // Each round searches from the unresolved states for untried nodes and expands them, which may
    // resolve some and uncover others. It ends because a node is expanded once and none at level
    // depth + 2 or beyond is taken.
    std::vector<int> more;
    // `queued` is shared by all searches of the round, so a node reached from several states is
    // expanded once; `seenHere` belongs to one search.
    std::vector<bool> queued(nodes_.size(), false);
    for (int i = 0; i < states(); ++i) {
      if (nodes_[i].level > depth || !Unresolved(i)) continue;
      std::deque<int> todo{i};
      std::vector<bool> seenHere(nodes_.size(), false);
      seenHere[i] = true;
      while (!todo.empty()) {
        const int n = todo.front();
        todo.pop_front();
        if (!nodes_[n].expanded && !queued[n] && nodes_[n].level < depth + kFurther) {
          queued[n] = true;
          more.push_back(n);
        }
        for (const Edge& e : nodes_[n].edges)
          if (!seenHere[e.to]) seenHere[e.to] = true, todo.push_back(e.to);
      }
    }
    if (more.empty()) break;
    Expand(more);
  }
}

bool Walk::Plays(int node) const {
  return std::any_of(nodes_[node].edges.begin(), nodes_[node].edges.end(), [](const Edge& e) { return e.plays; });
}

// Whether a state meeting `goal` is within `presses` of `node` (in the same scene if asked).
bool Walk::Leads(int node, bool (Walk::*goal)(int) const, bool sameScene, int presses) const {
  // The distance doubles as the visited mark, -1 being not reached. The start is tested too, so a
  // menu state leads to the menu in 0 presses.
  std::vector<int> dist(nodes_.size(), -1);
  std::deque<int> todo{node};
  dist[node] = 0;
  while (!todo.empty()) {
    const int n = todo.front();
    todo.pop_front();
    if ((this->*goal)(n)) return true;
    // A node at the limit has been tested but its edges are not followed.
    if (dist[n] == presses) continue;
    for (const Edge& e : nodes_[n].edges) {
      // With sameScene a way that leaves the scene and returns doesn't count.
      if (dist[e.to] >= 0 || (sameScene && nodes_[e.to].seen.scene != nodes_[node].seen.scene)) continue;
      dist[e.to] = dist[n] + 1;
      todo.push_back(e.to);
    }
  }
  return false;
}

// A frozen state needs following only until it is expanded, since Problems looks for the cure
// among its direct edges alone.
bool Walk::Unresolved(int i) const {
  const Node& n = nodes_[i];
  if (n.seen.quit) return false;
  const bool frozen = n.seen.timeScale != 1 || n.seen.audioPaused;
  return !Leads(i, &Walk::InMenu, false, kFewPresses) || (n.seen.hasVehicle && !Leads(i, &Walk::Plays, true, kPlayPresses)) ||
         (frozen && !n.expanded);
}

std::string Walk::Where(const Node& n) const {
  std::string s = "'" + n.start.scene + "' (" + (platform_ == RuntimePlatform::Android ? "android" : "desktop") + ")";
  for (const Action& a : n.path) s += ", " + a.Label();
  return s + "  [" + n.seen.Signature() + "]";
}

std::vector<std::string> Walk::States() const {
  std::vector<std::string> out;
  for (const Node& n : nodes_) out.push_back(Where(n));
  return out;
}

std::vector<std::string> Walk::Problems() const {
  std::vector<std::string> out = bootProblems_;
  // One line a report, at the shortest way to it, with how many other ways lead to it.
  std::map<std::string, std::pair<std::string, int>> reports;
  std::vector<std::string> reportOrder;
  for (const Node& n : nodes_)
    for (const Edge& e : n.edges) {
      // A parents' gate takes no child's press: pressing it leaves the state as it was.
      if (e.action.kind == Action::Kind::Press && &nodes_[e.to] != &n &&
          std::find(n.seen.gates.begin(), n.seen.gates.end(), e.action.button) != n.seen.gates.end())
        out.push_back("a child's press opens the parents' gate " + e.action.button + " from " + Where(n));
      for (const std::string& r : e.reports) {
        auto [it, made] = reports.try_emplace(r, Where(n) + ", " + e.action.Label(), 0);
        if (made) reportOrder.push_back(r);
        // The count starts at 0 and includes the first way, so 3 prints as "and 2 more ways".
        ++it->second.second;
      }
      if (e.loadingSeconds > kLoadingLimit)
        out.push_back("the loading screen stays more than 5 s after " + Where(n) + ", " + e.action.Label());
      // The name must match, so a change to another vehicle isn't taken for driving out of view.
      const Observed& to = nodes_[e.to].seen;
      if (e.action.kind == Action::Kind::Forward && n.seen.vehicleInView && !to.quit && to.vehicle == n.seen.vehicle && !to.vehicleInView)
        out.push_back("holding forward drives the vehicle out of the camera's view from " + Where(n));
    }
  // The map sorts by text; reportOrder keeps the order in which the reports were met.
  for (const std::string& r : reportOrder) {
    auto& [where, count] = reports[r];
    out.push_back("engine report '" + r + "' after " + where + (count > 1 ? " (and " + std::to_string(count - 1) + " more ways)" : ""));
  }
  // States past the depth only served to follow the others.
  for (int i = 0; i < states(); ++i) {
    const Node& n = nodes_[i];
    // This skips only the checks below; the edge problems above come from nodes of every level.
    if (n.seen.quit || n.level > depth_) continue;
    if (!Leads(i, &Walk::InMenu, false, kFewPresses))
      out.push_back("no way back to the menu within " + std::to_string(kFewPresses) + " presses from " + Where(n));
    if (n.seen.hasVehicle && !Leads(i, &Walk::Plays, true, kPlayPresses)) out.push_back("no way into play from " + Where(n));
    if (n.seen.timeScale != 1 || n.seen.audioPaused) {
      // One press has to restore both time scale and sound. Back, forward and a parent's hold
      // don't count.
      const bool mends = std::any_of(n.edges.begin(), n.edges.end(), [&](const Edge& e) {
        const Observed& to = nodes_[e.to].seen;
        return e.action.kind == Action::Kind::Press && !to.quit && to.timeScale == 1 && !to.audioPaused;
      });
      if (!mends) out.push_back("time scale or sound stays frozen, no shown button brings it back: " + Where(n));
    }
  }
  return out;
}

}  // namespace pradera::explorer
