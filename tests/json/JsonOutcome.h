#pragma once

#include <string>
#include <string_view>

#include "base/JsonReader.h"

namespace nkb::test {

// What `reader` makes of `text`, as one canonical line: "refused", or the value as walked through
// the document (objects with their keys sorted, each number in the fewest digits that read back
// as the same double, strings with quote, backslash and control characters escaped and the rest
// as UTF-8). Two readers that answer the same line for a text read it the same. Built into the
// native tests and into the browser tests' page program alike.
std::string jsonOutcome(const nkb::JsonReader& reader, std::string_view text);

}  // namespace nkb::test
