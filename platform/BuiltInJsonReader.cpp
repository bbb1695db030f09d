/*
 * Chooses the JSON reader at compile time: NKB_NLOHMANN_JSON_READER decides both which header is
 * included and which class is made.
 */
#include "platform/BuiltInJsonReader.h"

#ifdef NKB_NLOHMANN_JSON_READER
#include "platform/json/NlohmannJsonReader.h"
#endif

namespace platform {
namespace {

// Only for a build without nlohmann/json whose device installs no reader.
class RefusingJsonReader final : public nkb::JsonReader {
 public:
  explicit RefusingJsonReader(SystemLog& log) : log_(log) {}
  std::unique_ptr<nkb::JsonDocument> parse(std::string_view) const override {
    log_.write("JSON: no reader on this device; the text is refused");
    return nullptr;
  }

 private:
  // Held by reference, so the log must outlive the reader, whose shared owners may keep it long
  // after the factory returns.
  SystemLog& log_;
};

}  // namespace

std::shared_ptr<nkb::JsonReader> builtInJsonReader([[maybe_unused]] SystemLog& log) {
#ifdef NKB_NLOHMANN_JSON_READER
  return std::make_shared<NlohmannJsonReader>();
#else
  return std::make_shared<RefusingJsonReader>(log);
#endif
}

}  // namespace platform
