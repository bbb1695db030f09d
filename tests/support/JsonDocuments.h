#pragma once

#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "base/JsonReader.h"
#include "platform/json/NlohmannJsonReader.h"

// The JSON reader that the native builds install, for tests that read texts without a device.
namespace nkb::test {

inline const platform::NlohmannJsonReader& jsonReader() {
  static const platform::NlohmannJsonReader reader;
  return reader;
}

// A value built in code, walked as the core walks a parsed text; valid for the full expression
// (or as long as the object, when named).
class JsonOf {
 public:
  JsonOf(nlohmann::json value) : document_(jsonReader().wrap(std::move(value))) {}
  operator nkb::JsonValue() const { return nkb::JsonValue(*document_); }

 private:
  std::unique_ptr<nkb::JsonDocument> document_;
};

}  // namespace nkb::test
