/*
 * Cuts UTF-8 into single code points and encodes one back, going through ICU's UTF-16 strings.
 */
#include "demo/TerminalText.h"

#include <unicode/unistr.h>

namespace nkb::demo {

std::vector<std::string> codePoints(const std::string& utf8) {
  const auto text = icu::UnicodeString::fromUTF8(utf8);
  std::vector<std::string> points;
  // Steps over both halves of a surrogate pair, so an emoji of two units gives one entry.
  for (std::int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
    std::string point;
    icu::UnicodeString(text.char32At(i)).toUTF8String(point);
    points.push_back(std::move(point));
  }
  return points;
}

std::string utf8Of(char32_t codePoint) {
  std::string utf8;
  const bool valid = codePoint <= 0x10FFFF && (codePoint < 0xD800 || codePoint > 0xDFFF);
  icu::UnicodeString(static_cast<UChar32>(valid ? codePoint : 0xFFFD)).toUTF8String(utf8);
  return utf8;
}

}  // namespace nkb::demo
