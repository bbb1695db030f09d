#include "platform/BuiltInTextBoundaries.h"

#ifdef NKB_ICU_TEXT_BOUNDARIES
#include "platform/icu/IcuTextBoundaries.h"
#endif

namespace platform {
namespace {

// One character per code unit: only for a build without ICU whose device installs nothing.
class CodeUnitBoundaries final : public TextBoundaries {
 public:
  std::int32_t previousBoundary(const std::u16string&, std::int32_t offset) const override {
    return offset - 1;
  }
  std::vector<std::u16string> characters(const std::u16string& text) const override {
    std::vector<std::u16string> pieces;
    pieces.reserve(text.size());
    for (char16_t unit : text) pieces.emplace_back(1, unit);
    return pieces;
  }
};

}  // namespace

std::shared_ptr<TextBoundaries> builtInTextBoundaries() {
#ifdef NKB_ICU_TEXT_BOUNDARIES
  return std::make_shared<IcuTextBoundaries>();
#else
  return std::make_shared<CodeUnitBoundaries>();
#endif
}

}  // namespace platform
