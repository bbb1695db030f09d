/*
 * Splits UTF-16 text at grapheme boundaries with an ICU character break iterator for the root
 * locale, made anew in each call. Both methods lay a read-only string over the caller's text, and
 * step by single UTF-16 units when no iterator can be made.
 */
#include "platform/icu/IcuTextBoundaries.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>

namespace platform {
namespace {

// A character break iterator over `text`, or null when ICU cannot make one.
std::unique_ptr<icu::BreakIterator> characterIterator(const icu::UnicodeString& text) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> it(
      icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  if (U_FAILURE(status) || !it) return nullptr;
  // The iterator refers to `text` instead of copying it, so the string must outlive the iterator.
  it->setText(text);
  return it;
}

icu::UnicodeString alias(const std::u16string& text) {
  // Read-only alias: no copy of the caller's text.
  return icu::UnicodeString(false, text.data(), static_cast<int32_t>(text.size()));
}

}  // namespace

std::int32_t IcuTextBoundaries::previousBoundary(const std::u16string& text,
                                                 std::int32_t offset) const {
  const icu::UnicodeString source = alias(text);
  auto it = characterIterator(source);
  if (!it) return offset - 1;
  const std::int32_t boundary = it->preceding(offset);
  // DONE means that no boundary lies before `offset`, as at offset 0, and becomes 0.
  return boundary == icu::BreakIterator::DONE ? 0 : boundary;
}

std::vector<std::u16string> IcuTextBoundaries::characters(const std::u16string& text) const {
  std::vector<std::u16string> pieces;
  const icu::UnicodeString source = alias(text);
  auto it = characterIterator(source);
  if (!it) {
    for (char16_t unit : text) pieces.emplace_back(1, unit);
    return pieces;
  }
  std::int32_t start = it->first();
  // Each boundary ends one piece and starts the next; empty text gives DONE at once and no pieces.
  for (std::int32_t end = it->next(); end != icu::BreakIterator::DONE; end = it->next()) {
    pieces.push_back(text.substr(start, end - start));
    start = end;
  }
  return pieces;
}

}  // namespace platform
