#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace nkb {

// Deeper than any configuration or rule set; deeper input is refused rather than built.
inline constexpr int kMaxJsonDepth = 512;

// Parses a UTF-8 JSON text; none when it is not valid JSON, when its top level is neither an
// object nor an array, or when it nests more than kMaxJsonDepth arrays and objects.
// Never throws.
std::optional<nlohmann::json> parseJsonText(std::string_view utf8);

}  // namespace nkb
