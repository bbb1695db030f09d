#include "keyboard/engine/UnityStringExchange.h"

#include <unicode/ustring.h>

#include <climits>
#include <cstdlib>
#include <cstring>

namespace nkb {
namespace {
constexpr UChar32 kReplacementCharacter = 0xFFFD;
}

std::u16string fromUnityString(const char* utf8) {
  if (utf8 == nullptr) return {};
  const std::size_t byteCount = std::strlen(utf8);
  if (byteCount == 0) return {};
  if (byteCount > static_cast<std::size_t>(INT32_MAX)) return {};
  // A UTF-8 text never needs more UTF-16 code units than it has bytes.
  std::u16string text(byteCount, u'\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(text.data(), static_cast<int32_t>(text.size()), &length, utf8,
                       static_cast<int32_t>(byteCount), kReplacementCharacter, nullptr, &status);
  if (U_FAILURE(status)) return {};
  text.resize(static_cast<std::size_t>(length));
  return text;
}

char* toUnityString(std::u16string_view text) {
  // Everything after a NUL is cut, as a C string measured with strlen would be.
  const std::size_t nul = text.find(u'\0');
  if (nul != std::u16string_view::npos) text = text.substr(0, nul);
  // Each code unit takes at most three bytes (a surrogate pair takes four for two units), so one
  // conversion into a buffer of that size suffices.
  if (text.size() > static_cast<std::size_t>(INT32_MAX / 3 - 1)) return nullptr;
  const auto capacity = static_cast<int32_t>(text.size() * 3 + 1);
  char* buffer = static_cast<char*>(std::malloc(static_cast<std::size_t>(capacity)));
  if (buffer == nullptr) return nullptr;
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8WithSub(buffer, capacity, &length, reinterpret_cast<const UChar*>(text.data()),
                     static_cast<int32_t>(text.size()), kReplacementCharacter, nullptr, &status);
  if (U_FAILURE(status)) length = 0;
  buffer[length] = '\0';
  return buffer;
}

}  // namespace nkb
