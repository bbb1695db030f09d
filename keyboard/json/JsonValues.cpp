/*
 * Converts loosely typed JSON values to integers, truth values and UTF-16 strings without failing
 * on an unexpected type. intValue and boolValue choose a conversion by the stored type and send
 * strings to the leading-text scanners, which share skipWhiteSpace. The ForKey functions look the
 * key up through member first and treat an absent key like an unusable value.
 */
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

std::int32_t saturate(std::int64_t value) {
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

// Reads up to the first non-digit: " -42px" gives -42, "12.9" gives 12, and a text without leading
// digits gives 0. For "99999999999" the magnitude stops growing at 9999999999 and saturates to
// 2147483647. The cap sits one above kIntMax so that "-2147483648" is still read exactly.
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
  return saturate(negative ? -magnitude : magnitude);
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

std::int32_t intValue(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::number_integer:
      return saturate(value.get<std::int64_t>());
    // The parser stores non-negative integers as unsigned. The comparison is made in that type
    // because a value above the int64 range would turn negative in a signed one.
    case nlohmann::json::value_t::number_unsigned: {
      const auto unsignedValue = value.get<std::uint64_t>();
      return unsignedValue > static_cast<std::uint64_t>(kIntMax)
                 ? static_cast<std::int32_t>(kIntMax)
                 : static_cast<std::int32_t>(unsignedValue);
    }
    case nlohmann::json::value_t::number_float:
      return saturate(value.get<double>());
    case nlohmann::json::value_t::boolean:
      return value.get<bool>() ? 1 : 0;
    case nlohmann::json::value_t::string:
      return leadingInteger(value.get_ref<const std::string&>());
    default:
      return 0;
  }
}

bool boolValue(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::number_integer:
      return value.get<std::int64_t>() != 0;
    case nlohmann::json::value_t::number_unsigned:
      return value.get<std::uint64_t>() != 0;
    // No truncation here, so the number 0.5 is true although intValue makes it 0.
    case nlohmann::json::value_t::number_float:
      return value.get<double>() != 0.0;
    case nlohmann::json::value_t::boolean:
      return value.get<bool>();
    case nlohmann::json::value_t::string:
      return leadingTruth(value.get_ref<const std::string&>());
    default:
      return false;
  }
}

// The pointer leads into `object` and holds only while that object lives and the entry is not
// removed.
const nlohmann::json* member(const nlohmann::json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

// An absent key and a stored 0 look the same here; a caller that must tell them apart uses member.
std::int32_t intValueForKey(const nlohmann::json& object, std::string_view key) {
  const nlohmann::json* value = member(object, key);
  return value ? intValue(*value) : 0;
}

bool boolValueForKey(const nlohmann::json& object, std::string_view key) {
  const nlohmann::json* value = member(object, key);
  return value ? boolValue(*value) : false;
}

// Numbers and booleans are not turned into text. An empty string is returned as a value, distinct
// from none, while a string of more than INT32_MAX / 2 bytes is treated as absent.
std::optional<std::u16string> stringValueForKey(const nlohmann::json& object,
                                                std::string_view key) {
  const nlohmann::json* value = member(object, key);
  if (!value || !value->is_string()) return std::nullopt;
  const auto& utf8 = value->get_ref<const std::string&>();
  if (utf8.size() > static_cast<std::size_t>(INT32_MAX / 2)) return std::nullopt;
  return utf16FromUtf8(utf8);
}

}  // namespace nkb
