#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/JsonReader.h"

// Reading configuration and rule-set values the way the platform's number and string
// conversions read them, so both formats accept the same spellings.
namespace nkb {

// intValue: a number truncated toward zero, true/false as 1/0, a string's leading decimal
// integer after white space and an optional sign (0 when there is none). Values outside the
// int32 range saturate to the nearest bound. Anything else (null, array, object) gives 0.
std::int32_t intValue(const nkb::JsonValue& value);

// boolValue: true, or a number other than 0; a string whose first character after white space,
// an optional sign and leading zeros is Y, y, T, t or a digit 1-9. Anything else gives false.
bool boolValue(const nkb::JsonValue& value);

// The value under `key` when `object` is an object holding it; none otherwise.
std::optional<nkb::JsonValue> member(const nkb::JsonValue& object, std::string_view key);
// The elements that are objects of the array under `key`, in order; none when `key` holds no
// array (a rule set's rules, a rule's conditions: any other element is skipped).
std::vector<nkb::JsonValue> objectElementsForKey(const nkb::JsonValue& object,
                                                 std::string_view key);

std::int32_t intValueForKey(const nkb::JsonValue& object, std::string_view key);
bool boolValueForKey(const nkb::JsonValue& object, std::string_view key);
// A string member as UTF-16; none when absent or not a string.
std::optional<std::u16string> stringValueForKey(const nkb::JsonValue& object, std::string_view key);

}  // namespace nkb
