/*
 * Answers from the device's provider when there is one and it knows a font; a missing provider and
 * an empty answer both fall through to the generated table.
 */
#include "platform/EmojiCoverage.h"

#include "platform/Environment.h"
#include "unicode-tables/EmojiPropertyTable.h"

namespace platform {

EmojiCoverage emojiPropertyCoverage() {
  const auto table = nkb::unicode::emojiPropertyRanges();
  return {{table.begin(), table.end()}, "Unicode emoji properties"};
}

EmojiCoverage colorEmojiCoverage() {
  if (auto provider = Environment::current().emojiCoverageProvider()) {
    if (auto coverage = provider->colorEmojiCoverage()) return std::move(*coverage);
  }
  return emojiPropertyCoverage();
}

}  // namespace platform
