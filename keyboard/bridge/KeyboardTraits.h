#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The configuration's trait codes and the platform values they stand for. The codes are the
// engine's own and are not the platform's values (code 2 is the decimal pad, value 8).
namespace nkb {

// "keyboardType" 0..7; none for any other code (the view keeps its keyboard type).
std::optional<std::int64_t> keyboardTypeForCode(std::int32_t code);
// "autocapitalizationType" 0..3; none for any other code.
std::optional<std::int64_t> autocapitalizationTypeForCode(std::int32_t code);
// "returnKeyType": always a value. Code 0 picks from the line type and "hasNext".
std::int64_t returnKeyTypeForCode(std::int32_t code, std::int32_t lineType, bool hasNext);
// The content type that an autofill view of this type carries; none outside 1..18.
std::optional<std::string_view> textContentTypeForAutofillType(std::int64_t autofillType);

}  // namespace nkb
