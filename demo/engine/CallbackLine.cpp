#include "demo/engine/CallbackLine.h"

#include <cstdio>

#include "nkb/nkb.h"

namespace nkb::demo {
namespace {

// The name of an nkb_EditRefusedReason, as the npm package names it too; an unknown code stays a
// number.
std::string reasonName(const nlohmann::ordered_json& reason) {
  if (!reason.is_number_integer()) return reason.dump();
  switch (reason.get<std::int64_t>()) {
    case NKB_EDIT_REFUSED_CHARACTER_LIMIT:
      return "limit";
    case NKB_EDIT_REFUSED_EMOJI:
      return "emoji";
    case NKB_EDIT_REFUSED_VALIDATION:
      return "validation";
    default:
      return reason.dump();
  }
}

std::string dumped(const nlohmann::ordered_json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::string callbackLine(const nlohmann::ordered_json& record) {
  char time[32];
  std::snprintf(time, sizeof time, "%8.3f ", record.value("uptime", 0.0));
  std::string line = time + record.value("callback", std::string());
  for (const auto& [key, value] : record.items()) {
    if (key == "uptime" || key == "callback" || key == "selectionEnd") continue;
    // Appended piece by piece: GCC 12 warns wrongly (-Wrestrict) of a literal prepended to a
    // temporary string.
    if (key == "selectionStart") {
      line.append(" ").append(dumped(value)).append("..");
      line.append(dumped(record.value("selectionEnd", nlohmann::json())));
    } else if (key == "text") {
      line.append(" ").append(dumped(value));
    } else if (key == "reason") {
      line.append(" reason=").append(reasonName(value));
    } else {
      line.append(" ").append(key).append("=").append(dumped(value));
    }
  }
  return line;
}

}  // namespace nkb::demo
