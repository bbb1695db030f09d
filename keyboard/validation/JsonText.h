#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace nkb {

// Deeper than any configuration or rule set; deeper input is refused rather than built.
inline constexpr int kMaxJsonDepth = 512;

// Parses a UTF-8 JSON text; none when it is not valid JSON or nests deeper than kMaxJsonDepth.
// Never throws.
std::optional<nlohmann::json> parseJsonText(std::string_view utf8);

}  // namespace nkb
