#pragma once
// The kit chosen with --ads.
#include <memory>
#include <string>

#include "engine/ads/engine_ad_kit.h"

namespace pradera {

// "none" or "house"; throws std::invalid_argument for another name and ContentError for a bad
// house creative.
std::unique_ptr<EngineAdKit> MakeAdKit(const std::string& name, const std::string& contentDir);

}  // namespace pradera
