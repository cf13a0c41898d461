/*
 * Runs a real engine inside a test: the constructor resets the game state, registers components
 * and builds the engine, then the test ticks it and reads its trace. On destruction the engine's
 * reports are matched against the expected fragments. The game state lives outside the engine, so
 * it is reset at both ends.
 */
#include "support/test_engine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/content_error.h"
#include "register_all.h"
#include "state/game_state.h"

namespace pradera::testing {

TempContent::TempContent(const std::map<std::string, std::string>& files) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "pradera-test-XXXXXX").string();
  // mkdtemp overwrites the X's in place, so it needs a writable buffer.
  char* made = mkdtemp(tmpl.data());
  if (!made) throw std::runtime_error("mkdtemp failed");
  dir_ = made;
  for (auto& [rel, text] : files) Write(rel, text);
}

TempContent::~TempContent() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

void TempContent::Write(const std::string& rel, const std::string& text) const {
  auto path = std::filesystem::path(dir_) / rel;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

std::string ShippedContent() { return PRADERA_SOURCE_CONTENT; }

TestEngine::TestEngine(const std::string& contentDir, std::function<void(ClassRegistry&)> extra, RuntimePlatform platform,
                       AdKit* ads, float playLimit) {
  state::ResetGameState();
  RegisterAllComponents(classes_);
  if (extra) extra(classes_);
  EngineConfig config;
  config.contentDir = contentDir;
  config.platform = platform;
  config.playLimit = playLimit;
  engine_ = std::make_unique<Engine>(config, classes_, ads ? *ads : offline_);
  // Attaching needs the finished engine, so it follows construction.
  if (!ads) offline_.Attach(*engine_);
  engine_->trace().KeepInMemory(true);
}

TestEngine::~TestEngine() {
  // The reports belong to the engine, so they are checked before it is destroyed.
  CheckReports();
  offline_.Detach();
  engine_.reset();
  state::ResetGameState();
}

void TestEngine::Frames(int n, float dt) {
  for (int i = 0; i < n && !engine_->quitting(); ++i) engine_->Tick(dt);
}

int TestEngine::FramesUntil(const std::function<bool()>& done, int limit, float dt) {
  int n = 0;
  // The condition is tested before each tick, so one that already holds returns 0.
  while (n < limit && !done() && !engine_->quitting()) {
    engine_->Tick(dt);
    ++n;
  }
  return n;
}

std::vector<nlohmann::json> TestEngine::Events(const std::string& ev) const {
  std::vector<nlohmann::json> out;
  for (auto& e : engine_->trace().kept())
    if (e["ev"] == ev) out.push_back(e);
  return out;
}

void TestEngine::ExpectReports(const std::vector<std::string>& fragments) {
  expected_.insert(expected_.end(), fragments.begin(), fragments.end());
}

void TestEngine::CheckReports() {
  auto text = [](const Report& r) {
    std::string t = r.what;
    // Fragments can match this prefix too, such as "Door.OnOpen on 'gate': ".
    if (!r.component.empty()) t = r.component + "." + r.handler + " on '" + r.object + "': " + t;
    return t;
  };
  const auto& reports = engine_->reports();
  std::vector<bool> seen(expected_.size(), false);
  // Starts at 0 so that earlier reports can still satisfy a fragment, but only those from checked_
  // on can fail as unexpected: with checked_ 2 and three reports, just the last.
  for (std::size_t i = 0; i < reports.size(); ++i) {
    const std::string t = text(reports[i]);
    bool expected = false;
    for (std::size_t k = 0; k < expected_.size(); ++k)
      if (t.find(expected_[k]) != std::string::npos) expected = seen[k] = true;
    if (!expected && i >= checked_)
      ADD_FAILURE() << "TestEngine: the engine reported what the test did not expect:\n  " << t
                    << "\n(fix the cause, or if the test provokes it, list it with ExpectReports({\"part of the text\"}))";
  }
  for (std::size_t k = 0; k < expected_.size(); ++k)
    if (!seen[k]) ADD_FAILURE() << "TestEngine: expected a report containing '" << expected_[k] << "', there was none";
  // A later check, the destructor's included, starts with no expectations and does not fail old
  // reports again.
  checked_ = reports.size();
  expected_.clear();
}

void TestEngine::ExpectLoadError(const std::string& what, const std::string& expected) {
  try {
    engine_->Boot(0);
    ADD_FAILURE() << what << ": loaded without an error";
  } catch (const ContentError& e) {
    const std::string msg = e.what();
    EXPECT_NE(msg.find(expected), std::string::npos) << what << ": " << msg;
    EXPECT_NE(msg.find(".json"), std::string::npos) << what << ": names no file: " << msg;
  }
  // Reached after either outcome, since ADD_FAILURE does not throw; exceptions other than
  // ContentError leave the method.
  EXPECT_TRUE(engine_->objects().empty()) << what << ": a failed load leaves no objects behind";
}

GameObject TestEngine::Object(const std::string& name) {
  GameObject g = engine_->Find(name);
  // A failed EXPECT does not stop the test, so the caller still receives the unset handle.
  EXPECT_TRUE(g.IsSet()) << "no active object named " << name;
  return g;
}

}  // namespace pradera::testing
