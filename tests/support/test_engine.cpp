#include "support/test_engine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "register_all.h"
#include "state/game_state.h"

namespace pradera::testing {

TempContent::TempContent(const std::map<std::string, std::string>& files) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "pradera-test-XXXXXX").string();
  char* made = mkdtemp(tmpl.data());
  if (!made) throw std::runtime_error("mkdtemp failed");
  dir_ = made;
  for (auto& [rel, text] : files) Write(rel, text);
}

TempContent::~TempContent() {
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
                       AdKit* ads) {
  state::ResetGameState();
  RegisterAllComponents(classes_);
  if (extra) extra(classes_);
  EngineConfig config;
  config.contentDir = contentDir;
  config.platform = platform;
  engine_ = std::make_unique<Engine>(config, classes_, ads ? *ads : offline_);
  if (!ads) offline_.Attach(*engine_);
  engine_->trace().KeepInMemory(true);
}

TestEngine::~TestEngine() {
  offline_.Detach();
  engine_.reset();
  state::ResetGameState();
}

void TestEngine::Frames(int n, float dt) {
  for (int i = 0; i < n && !engine_->quitting(); ++i) engine_->Tick(dt);
}

int TestEngine::FramesUntil(const std::function<bool()>& done, int limit, float dt) {
  int n = 0;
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

GameObject TestEngine::Object(const std::string& name) {
  GameObject g = engine_->Find(name);
  EXPECT_TRUE(g.IsSet()) << "no active object named " << name;
  return g;
}

}  // namespace pradera::testing
