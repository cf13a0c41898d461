/*
 * Turns an advert's JSON into a HouseCreative. Unknown keys are refused before any value is taken,
 * so a misspelt optional key is an error and not a silent default. Reading from disk adds an
 * existence check and then uses the same parser.
 */
#include "engine/ads/house_creative.h"


#include "engine/core/content_error.h"
#include "engine/core/content_file.h"

namespace pradera {

HouseCreative ParseHouseCreative(const nlohmann::json& j, const std::string& file) {
  if (!j.is_object()) throw ContentError(file, "", "a house advert is an object");
  for (const auto& [key, value] : j.items())
    if (key != "template" && key != "promotes" && key != "closeAfter")
      throw ContentError(file, key, "unknown key of a house advert");
  HouseCreative c;
  // The one required key. Without the others, promotes stays empty and closeAfter stays 3.
  if (!j.contains("template") || !j["template"].is_string() || j["template"].get<std::string>().empty())
    throw ContentError(file, "template", "needs the name of the panel template");
  c.panelTemplate = j["template"].get<std::string>();
  if (j.contains("promotes")) {
    if (!j["promotes"].is_string()) throw ContentError(file, "promotes", "must be a string");
    c.promotes = j["promotes"].get<std::string>();
  }
  if (j.contains("closeAfter")) {
    if (!j["closeAfter"].is_number()) throw ContentError(file, "closeAfter", "must be a number of seconds");
    const double after = j["closeAfter"].get<double>();
    // The range is tested on the double, with -1 marking a value outside it. Narrowed first,
    // 5.00000001 would round to 5.0f and pass; here it becomes -1 and is refused below.
    c.closeAfter = after >= 0 && after <= 5 ? static_cast<float>(after) : -1;
    // The advert must always be closable within 5 s.
    if (!(c.closeAfter >= 0 && c.closeAfter <= 5))
      throw ContentError(file, "closeAfter", "must be between 0 and 5 seconds");
  }
  return c;
}

HouseCreative ReadHouseCreative(const std::string& path) {
  if (!ContentFileExists(path)) throw ContentError(path, "", "cannot open the house advert (--ads none runs without adverts)");
  return ParseHouseCreative(ReadContentJson(path, ""), path);
}

}  // namespace pradera
