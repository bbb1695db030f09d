#pragma once

#include <memory>
#include <string_view>

#include "base/JsonReader.h"

namespace nkb {

// Parses a UTF-8 JSON text with `reader`, the platform's; none when it is not valid JSON, when its
// top level is neither an object nor an array, or when it nests more than
// nkb::kMaxJsonDepth arrays and objects. Never throws.
std::unique_ptr<nkb::JsonDocument> parseJsonText(std::string_view utf8,
                                                 const nkb::JsonReader& reader);

}  // namespace nkb
