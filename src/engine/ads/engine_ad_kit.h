#pragma once
// What the engine side adds to an advertising kit: the trace of `ad` events and a call at the
// end of every frame, after a pending scene load has replaced the scene.
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ads.h"

namespace pradera {

class Engine;

class EngineAdKit : public AdKit {
 public:
  // Called once the engine exists; the kit lives longer than the engine it is attached to.
  virtual void Attach(Engine& engine);
  virtual void Detach();
  virtual void EndOfFrame() {}

 Engine* engine() const { return engine_; }
  // An `ad` trace event: {"what": what, ...fields}.
  void TraceAd(const char* what, nlohmann::json fields = nlohmann::json::object()) const;
  // The `request` event, with the request's extras as [key, value] pairs.
  void TraceRequest(const std::string& adUnitId, const AdRequest& request) const;

 private:
  Engine* engine_ = nullptr;
};

}  // namespace pradera
