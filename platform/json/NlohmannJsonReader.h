#pragma once

#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/JsonReader.h"

namespace platform {

// The toolkit's own JSON reader where nlohmann/json is linked (every build but the browser's,
// whose device reads with the page's JSON.parse).
class NlohmannJsonReader final : public nkb::JsonReader {
 public:
  std::unique_ptr<nkb::JsonDocument> parse(std::string_view utf8) const override;
  // A document over a value built in code (tests and tools); texts inside it are read with this
  // reader. Its strings are read as they are, broken UTF-8 included.
  std::unique_ptr<nkb::JsonDocument> wrap(nlohmann::json value) const;
};

}  // namespace platform
