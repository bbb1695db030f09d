#include "keyboard/json/JsonText.h"

namespace nkb {

std::optional<nlohmann::json> parseJsonText(std::string_view utf8) {
  // JSON never holds a raw NUL; the parser would take one for the end of the text and ignore
  // whatever follows it.
  if (utf8.find('\0') != std::string_view::npos) return std::nullopt;
  // The callback refuses anything below the depth limit, so nothing that deep is ever built;
  // the parse still runs to the end and reports syntax errors as usual.
  bool tooDeep = false;
  const nlohmann::json::parser_callback_t refuseDeep =
      [&tooDeep](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        if (depth < kMaxJsonDepth) return true;
        tooDeep = true;
        return false;
      };
  nlohmann::json parsed =
      nlohmann::json::parse(utf8.begin(), utf8.end(), refuseDeep, /*allow_exceptions=*/false);
  if (tooDeep || parsed.is_discarded()) return std::nullopt;
  // Like the platform's JSON reader, a text is an object or an array at the top.
  if (!parsed.is_object() && !parsed.is_array()) return std::nullopt;
  return parsed;
}

}  // namespace nkb
