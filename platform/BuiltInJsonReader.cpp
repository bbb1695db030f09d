#include "platform/BuiltInJsonReader.h"

#include "platform/Environment.h"
#ifdef NKB_NLOHMANN_JSON_READER
#include "platform/json/NlohmannJsonReader.h"
#endif

namespace platform {
namespace {

// Only for a build without nlohmann/json whose device installs no reader.
class RefusingJsonReader final : public JsonReader {
 public:
  std::unique_ptr<JsonDocument> parse(std::string_view) const override {
    Environment::current().log().write("JSON: no reader on this device; the text is refused");
    return nullptr;
  }
};

}  // namespace

std::shared_ptr<JsonReader> builtInJsonReader() {
#ifdef NKB_NLOHMANN_JSON_READER
  return std::make_shared<NlohmannJsonReader>();
#else
  return std::make_shared<RefusingJsonReader>();
#endif
}

}  // namespace platform
