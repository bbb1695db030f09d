#include "demo/engine/FieldText.h"

#include <unicode/utf16.h>
#include <unicode/utf8.h>

namespace nkb::demo {
namespace {

// Calls `visit(utf16Units)` for each code point of `utf8`, in order.
template <typename Visit>
void forEachCodePoint(const std::string& utf8, Visit visit) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
  const auto length = static_cast<std::int32_t>(utf8.size());
  for (std::int32_t i = 0; i < length;) {
    UChar32 c = 0;
    U8_NEXT_OR_FFFD(bytes, i, length, c);
    visit(static_cast<std::int32_t>(U16_LENGTH(c)));
  }
}

}  // namespace

std::int32_t utf16Length(const std::string& utf8) {
  std::int32_t units = 0;
  forEachCodePoint(utf8, [&](std::int32_t size) { units += size; });
  return units;
}

std::int32_t codePointsBefore(const std::string& utf8, std::int32_t utf16Offset) {
  std::int32_t units = 0;
  std::int32_t points = 0;
  forEachCodePoint(utf8, [&](std::int32_t size) {
    // A code point counts when it starts before the offset, even if the offset splits it.
    if (units < utf16Offset) ++points;
    units += size;
  });
  return points;
}

std::string bulletsFor(const std::string& text) {
  std::string bullets;
  forEachCodePoint(text, [&](std::int32_t) { bullets += "•"; });
  return bullets;
}

}  // namespace nkb::demo
