/*
 * Converts UTF-16 to UTF-8 and copies bytes into malloc'ed, NUL-terminated buffers, which whoever
 * receives them must free.
 */
#include "keyboard/capi/AbiText.h"

#include <unicode/unistr.h>

#include <cstdlib>
#include <cstring>

namespace nkb::abi {

std::string toUtf8(std::u16string_view text) {
  std::string utf8;
  // Aliases the view's units without copying; false means no terminator is expected.
  icu::UnicodeString(false, text.data(), static_cast<int32_t>(text.size())).toUTF8String(utf8);
  return utf8;
}

char* copyOut(std::string_view text) {
  char* buffer = static_cast<char*>(std::malloc(text.size() + 1));
  if (buffer == nullptr) return nullptr;
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = '\0';
  return buffer;
}

}  // namespace nkb::abi
