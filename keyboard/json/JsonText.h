#pragma once

#include <memory>
#include <string_view>

#include "platform/JsonReader.h"

namespace nkb {

// Parses a UTF-8 JSON text with `reader`, the platform's; none when it is not valid JSON, when its
// top level is neither an object nor an array, or when it nests more than
// platform::kMaxJsonDepth arrays and objects. Never throws.
std::unique_ptr<platform::JsonDocument> parseJsonText(std::string_view utf8,
                                                      const platform::JsonReader& reader);

}  // namespace nkb
