/*
 * Moves texts across the C interface: the conversions go through the keyboard's own helpers, and
 * copyOut's malloc pairs with the free in nkb_freeString.
 */
#include "capi/core/AbiText.h"

#include <cstdlib>
#include <cstring>

#include "keyboard/engine/UnityStringExchange.h"
#include "keyboard/text/Utf.h"

namespace nkb::abi {

std::u16string fromUtf8(const char* text) {
  return nkb::fromUnityString(text);
}

std::string toUtf8(std::u16string_view text) {
  return nkb::utf8FromUtf16(text);
}

char* copyOut(std::string_view text) {
  // The extra byte holds the terminator, even for an empty text.
  char* buffer = static_cast<char*>(std::malloc(text.size() + 1));
  if (buffer == nullptr) return nullptr;
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = '\0';
  return buffer;
}

}  // namespace nkb::abi
