/*
 * Turns the --ads name into a kit; the match is exact and case-sensitive, and the content folder
 * goes to the house kit alone.
 */
#include "engine/ads/ad_kits.h"

#include <stdexcept>

#include "engine/ads/house_ads.h"
#include "engine/ads/no_ads.h"

namespace pradera {

std::unique_ptr<EngineAdKit> MakeAdKit(const std::string& name, const std::string& contentDir) {
  if (name == "none") return std::make_unique<NoAdKit>();
  if (name == "house") return std::make_unique<HouseAdKit>(contentDir);
  throw std::invalid_argument("--ads: unknown advertising kit '" + name + "' (use none or house)");
}

}  // namespace pradera
