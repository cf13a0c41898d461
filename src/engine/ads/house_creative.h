#pragma once
// A house advert: a full-screen panel template that promotes another activity of the game.
//   {"template": "house_ad", "promotes": "football", "closeAfter": 3}
#include <string>

#include <nlohmann/json.hpp>

namespace pradera {

struct HouseCreative {
  std::string panelTemplate;  // template cloned over the game
  std::string promotes;       // the activity it shows, for the trace
  float closeAfter = 3;       // seconds before the close button appears
};

// Throws ContentError naming `file` and the bad key.
HouseCreative ParseHouseCreative(const nlohmann::json& j, const std::string& file);
// Reads and parses the file; throws ContentError when it is missing or bad.
HouseCreative ReadHouseCreative(const std::string& path);

}  // namespace pradera
