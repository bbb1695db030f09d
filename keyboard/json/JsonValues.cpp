#include "keyboard/json/JsonValues.h"

#include <unicode/utf8.h>

#include <cmath>
#include <limits>

#include "keyboard/text/Utf.h"
#include "unicode-tables/WhiteSpace.h"

namespace {

// Held as 64-bit so that comparisons and the digit cap can go past the int32 range without
// overflowing.
constexpr std::int64_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();

std::int32_t saturateInteger(std::int64_t value) {
  if (value < kIntMin) return static_cast<std::int32_t>(kIntMin);
  if (value > kIntMax) return static_cast<std::int32_t>(kIntMax);
  return static_cast<std::int32_t>(value);
}

// Converting an out-of-range double to an integer is undefined, so the bounds are tested before
// the cast. Infinities end at a bound, NaN gives 0, and -2.9 gives -2.
std::int32_t saturate(double value) {
  if (std::isnan(value)) return 0;
  const double truncated = std::trunc(value);
  if (truncated <= static_cast<double>(kIntMin)) return static_cast<std::int32_t>(kIntMin);
  if (truncated >= static_cast<double>(kIntMax)) return static_cast<std::int32_t>(kIntMax);
  return static_cast<std::int32_t>(truncated);
}

// Index of the first code point of `text` at or after `index` that is not white space.
std::size_t skipWhiteSpace(const std::string& text, std::size_t index) {
  // U8_NEXT works with int32 indices, so only that much of a longer string is scanned.
  const auto length = static_cast<std::int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
  auto i = static_cast<std::int32_t>(index);
  while (i < length) {
    std::int32_t next = i;
    UChar32 codePoint;
    U8_NEXT(text.data(), next, length, codePoint);
    // A negative code point marks ill-formed UTF-8, which ends the white space. `i` has not moved
    // yet, so the result is the first byte of the character that stopped the scan.
    if (codePoint < 0 || !nkb::isWhiteSpace(static_cast<char32_t>(codePoint))) break;
    i = next;
  }
  return static_cast<std::size_t>(i);
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

std::int32_t leadingInteger(const std::string& text) {
  std::size_t i = skipWhiteSpace(text, 0);
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  std::int64_t magnitude = 0;
  for (; i < text.size() && isDigit(text[i]); ++i) {
    // Past the int32 range the result is pinned to a bound, so stop growing there.
    if (magnitude <= kIntMax + 1) magnitude = magnitude * 10 + (text[i] - '0');
  }
  return saturateInteger(negative ? -magnitude : magnitude);
}

// " +007" is true through its 7 and "true" through its t, while "0.5" is false because the scan
// stops at the point after the zero.
bool leadingTruth(const std::string& text) {
  std::size_t i = skipWhiteSpace(text, 0);
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  while (i < text.size() && text[i] == '0') ++i;
  if (i >= text.size()) return false;
  const char c = text[i];
  return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

}  // namespace

namespace nkb {

std::int32_t intValue(const nkb::JsonValue& value) {
  // Every number is a double here: an integer that a double rounds still saturates to the same
  // bound, and one within the int32 range is exact.
  switch (value.kind()) {
    case nkb::JsonDocument::Kind::Number:
      return saturate(value.number());
    case nkb::JsonDocument::Kind::Boolean:
      return value.boolean() ? 1 : 0;
    case nkb::JsonDocument::Kind::String:
      return leadingInteger(value.string());
    default:
      return 0;
  }
}

bool boolValue(const nkb::JsonValue& value) {
  switch (value.kind()) {
    case nkb::JsonDocument::Kind::Number:
      return value.number() != 0.0;
    case nkb::JsonDocument::Kind::Boolean:
      return value.boolean();
    case nkb::JsonDocument::Kind::String:
      return leadingTruth(value.string());
    default:
      return false;
  }
}

std::optional<nkb::JsonValue> member(const nkb::JsonValue& object, std::string_view key) {
  if (!object.isObject()) return std::nullopt;
  return object.member(key);
}

std::vector<nkb::JsonValue> objectElementsForKey(const nkb::JsonValue& object,
                                                 std::string_view key) {
  std::vector<nkb::JsonValue> objects;
  const auto array = member(object, key);
  if (!array || !array->isArray()) return objects;
  const std::int32_t count = array->size();
  objects.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    const nkb::JsonValue element = (*array)[i];
    if (element.isObject()) objects.push_back(element);
  }
  return objects;
}

std::int32_t intValueForKey(const nkb::JsonValue& object, std::string_view key) {
  const auto value = member(object, key);
  return value ? intValue(*value) : 0;
}

bool boolValueForKey(const nkb::JsonValue& object, std::string_view key) {
  const auto value = member(object, key);
  return value ? boolValue(*value) : false;
}

std::optional<std::u16string> stringValueForKey(const nkb::JsonValue& object,
                                                std::string_view key) {
  const auto value = member(object, key);
  if (!value || !value->isString()) return std::nullopt;
  const std::string utf8 = value->string();
  if (utf8.size() > static_cast<std::size_t>(INT32_MAX / 2)) return std::nullopt;
  return utf16FromUtf8(utf8);
}

}  // namespace nkb
