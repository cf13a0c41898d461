#pragma once
// A real engine on a small content folder written by the test, with the trace kept in memory.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/ads/no_ads.h"

namespace pradera::testing {

// Files under a fresh temporary folder, removed with the object.
class TempContent {
 public:
  explicit TempContent(const std::map<std::string, std::string>& files);
  ~TempContent();
  void Write(const std::string& rel, const std::string& text) const;
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
};

// The game's content folder of the source tree.
std::string ShippedContent();

class TestEngine {
 public:
  // `extra` registers the test's own component classes besides the game's.
  explicit TestEngine(const std::string& contentDir, std::function<void(ClassRegistry&)> extra = {},
                      RuntimePlatform platform = RuntimePlatform::Desktop, AdKit* ads = nullptr, float playLimit = 0);
  ~TestEngine();

  Engine& engine() { return *engine_; }
  Engine* operator->() { return engine_.get(); }
  void Frames(int n, float dt = 1.0f / 60.0f);
  // Runs frames until `done` or the limit; returns the frames run.
  int FramesUntil(const std::function<bool()>& done, int limit = 10000, float dt = 1.0f / 60.0f);
  // Trace events of one kind, optionally with a field equal to a value.
  std::vector<nlohmann::json> Events(const std::string& ev) const;
  GameObject Object(const std::string& name);  // the active object so named; fails the test if none
  // Boots scene 0 and expects the load to fail with an error naming a file and containing
  // `expected`, leaving no objects behind; `what` names the case in failure messages.
  void ExpectLoadError(const std::string& what, const std::string& expected);

  // An engine that ends with reports (missing references, errors) the test did not expect fails
  // the test. A test that provokes them names them here: each fragment must be part of some
  // report, and every report must contain one of the fragments.
  void ExpectReports(const std::vector<std::string>& fragments);
  // Checks now what the destructor would (for tests that go on with a new engine).
  void CheckReports();

 private:
  ClassRegistry classes_;
  NoAdKit offline_;
  std::vector<std::string> expected_;
  std::size_t checked_ = 0;  // reports already checked
  std::unique_ptr<Engine> engine_;
};

}  // namespace pradera::testing
