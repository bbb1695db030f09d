#include "keyboard/json/JsonText.h"

namespace nkb {

std::unique_ptr<platform::JsonDocument> parseJsonText(std::string_view utf8,
                                                      const platform::JsonReader& reader) {
  auto parsed = reader.parse(utf8);
  if (!parsed) return nullptr;
  // Like the platform's JSON reader, a text is an object or an array at the top.
  const platform::JsonValue top(*parsed);
  if (!top.isObject() && !top.isArray()) return nullptr;
  return parsed;
}

}  // namespace nkb
