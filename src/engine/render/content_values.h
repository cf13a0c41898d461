#pragma once
// Small readers shared by the renderer's content formats (icons, textures).
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/content_error.h"
#include "platform/math.h"

namespace pradera {

float ReadNumber(const nlohmann::json& v, const std::string& file, const std::string& place);
Vec2 ReadVec2(const nlohmann::json& v, const std::string& file, const std::string& place);
// [r, g, b], [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
Color ReadColor(const nlohmann::json& v, const std::string& file, const std::string& place);

}  // namespace pradera
