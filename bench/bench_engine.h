#pragma once
// A real engine for benchmarks: the game's components, no adverts, a content folder and the
// devices it runs with, booted on a scene. Devices belong to the caller and must outlive it.
#include <memory>
#include <string>

#include "engine/ads/no_ads.h"
#include "engine/core/engine.h"
#include "register_all.h"
#include "state/game_state.h"

namespace pradera {

struct BenchEngine {
  BenchEngine(const std::string& contentDir, const Devices& devices, const std::string& scene) {
    state::ResetGameState();
    RegisterAllComponents(classes);
    EngineConfig config;
    config.contentDir = contentDir;
    engine = std::make_unique<Engine>(config, classes, ads);
    engine->SetDevices(devices);
    engine->Boot(scene);
  }
  ~BenchEngine() {
    engine.reset();
    state::ResetGameState();
  }
  Engine* operator->() { return engine.get(); }
  Engine& operator*() { return *engine; }

  ClassRegistry classes;
  NoAdKit ads;
  std::unique_ptr<Engine> engine;
};

}  // namespace pradera
