#pragma once

#include "base/JsonReader.h"

namespace platform::web {

// JSON texts in a web page: the page's JSON.parse (js/JsonTexts.js), held to the rules of the
// toolkit's own reader so that every text reads the same as on the other devices; the parsed
// values stay in the page and are asked for one node at a time. The web device's DeviceTable
// entry. Main thread only.
class BrowserJsonReader final : public nkb::JsonReader {
 public:
  std::unique_ptr<nkb::JsonDocument> parse(std::string_view utf8) const override;
};

}  // namespace platform::web
