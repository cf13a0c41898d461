/*
 * Ties a kit to an engine through one stored pointer: attaching also installs the end-of-frame
 * callback, and tracing uses the same pointer, so events are dropped while no engine is attached.
 */
#include "engine/ads/engine_ad_kit.h"

#include "engine/core/engine.h"

namespace pradera {

void EngineAdKit::Attach(Engine& engine) {
  engine_ = &engine;
  engine.SetEndOfFrame([this] { EndOfFrame(); });
}

void EngineAdKit::Detach() {
  if (engine_) engine_->SetEndOfFrame({});
  engine_ = nullptr;
}

void EngineAdKit::TraceAd(const char* what, nlohmann::json fields) const {
  if (!engine_) return;
  // Set last, so it replaces any "what" already among the fields.
  fields["what"] = what;
  engine_->trace().Event("ad", std::move(fields));
}

void EngineAdKit::TraceRequest(const std::string& adUnitId, const AdRequest& request) const {
  // Pairs in the order they were added, as the network receives them.
  nlohmann::json extras = nlohmann::json::array();
  for (const auto& [key, value] : request.extras) extras.push_back({key, value});
  TraceAd("request", {{"unit", adUnitId}, {"extras", extras}});
}

}  // namespace pradera
