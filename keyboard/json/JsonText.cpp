#include "keyboard/json/JsonText.h"

namespace nkb {

std::unique_ptr<platform::JsonDocument> parseJsonText(std::string_view utf8,
                                                      const platform::JsonReader& reader) {
  auto parsed = reader.parse(utf8);
  // Like the platform's JSON reader, a text is an object or an array at the top.
  if (!parsed ||
      !(platform::JsonValue(*parsed).isObject() || platform::JsonValue(*parsed).isArray())) {
    return nullptr;
  }
  return parsed;
}

}  // namespace nkb
