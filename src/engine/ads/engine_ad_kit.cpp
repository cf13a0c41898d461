#include "engine/ads/engine_ad_kit.h"

#include "engine/core/engine.h"

namespace pradera {

void EngineAdKit::Attach(Engine& engine) { engine_ = &engine; }

void EngineAdKit::TraceAd(const char* what, nlohmann::json fields) const {
  if (!engine_) return;
  fields["what"] = what;
  engine_->trace().Event("ad", std::move(fields));
}

void EngineAdKit::TraceRequest(const std::string& adUnitId, const AdRequest& request) const {
  nlohmann::json extras = nlohmann::json::object();
  for (const auto& [key, value] : request.extras) extras[key] = value;
  TraceAd("request", {{"unit", adUnitId}, {"extras", extras}});
}

}  // namespace pradera
