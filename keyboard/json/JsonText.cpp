#include "keyboard/json/JsonText.h"

namespace nkb {

std::unique_ptr<nkb::JsonDocument> parseJsonText(std::string_view utf8,
                                                 const nkb::JsonReader& reader) {
  auto parsed = reader.parse(utf8);
  if (!parsed) return nullptr;
  // Like the platform's JSON reader, a text is an object or an array at the top.
  const nkb::JsonValue top(*parsed);
  if (!top.isObject() && !top.isArray()) return nullptr;
  return parsed;
}

}  // namespace nkb
