#include "keyboard/session/AgreedText.h"

#include <algorithm>
#include <utility>

namespace nkb {

namespace {

// Whether units [from, from + part.size()) of `text` are `part`, read where the text keeps them.
bool holdsAt(const SplitText& text, std::size_t from, std::u16string_view part) {
  if (from + part.size() > text.size()) return false;
  if (from < text.first.size()) {
    const std::size_t inFirst = std::min(part.size(), text.first.size() - from);
    if (text.first.substr(from, inFirst) != part.substr(0, inFirst)) return false;
    part.remove_prefix(inFirst);
    from = text.first.size();
  }
  return text.second.substr(from - text.first.size(), part.size()) == part;
}

std::u16string_view unitsOf(const SplitText& text, std::int64_t from, std::int64_t to,
                            std::u16string& scratch) {
  return text.view(static_cast<std::size_t>(from), static_cast<std::size_t>(to), scratch);
}

}  // namespace

void AgreedText::agree(const void* storage, std::uint64_t edits, std::int64_t length) {
  exchanged_ = true;
  storage_ = storage;
  edits_ = edits;
  since_ = Since{};
  since_.span.reset(length);
  told_.reset();
}

AgreedText::Since AgreedText::changedBy(std::int64_t location, std::int64_t removed,
                                        std::int64_t inserted, const SplitText& before) const {
  Since next = since_;
  const auto length = static_cast<std::int64_t>(before.size());
  if (!next.known || next.span.length() != length || location < 0 || removed < 0 ||
      location + removed > length) {
    next.known = false;
    return next;
  }
  const std::optional<ChangeSpan::Span> old = next.span.span();
  next.span.add(location, removed, inserted);
  const ChangeSpan::Span& span = *next.span.span();
  std::u16string scratch;
  if (!old) {
    next.replaced = unitsOf(before, location, location + removed, scratch);
    return next;
  }
  // Outside the old span the view's text is the agreed one, unit for unit: what the span grows
  // by on either side is read from the text as it stands before the edit.
  const std::int64_t grownAfter = span.referenceEnd - old->referenceEnd;
  std::u16string replaced(unitsOf(before, span.start, old->start, scratch));
  replaced += since_.replaced;
  replaced += unitsOf(before, old->end, old->end + grownAfter, scratch);
  next.replaced = std::move(replaced);
  return next;
}

void AgreedText::viewChanged(bool told) {
  if (told && told_) {
    since_ = std::move(*told_);
  } else {
    since_.known = false;
  }
  told_.reset();
}

bool AgreedText::heldAfterEdits(const void* storage, std::uint64_t edits, const SplitText& text) {
  // Before any exchange the engine holds an empty text.
  if (!exchanged_) return text.size() == 0;
  const auto length = static_cast<std::int64_t>(text.size());
  if (!changesKnown(storage, length)) return false;
  if (const auto& span = since_.span.span()) {
    if (span->end - span->start != static_cast<std::int64_t>(since_.replaced.size()) ||
        !holdsAt(text, static_cast<std::size_t>(span->start), since_.replaced)) {
      return false;
    }
  }
  // The same text at a later edit count: what the view's edits since replaced still holds.
  edits_ = edits;
  return true;
}

bool AgreedText::is(std::u16string_view candidate, const void* storage, std::uint64_t edits,
                    const SplitText& text) const {
  if (!exchanged_) return false;
  if (unchangedSince(storage, edits)) {
    return candidate.size() == text.size() && holdsAt(text, 0, candidate);
  }
  if (!changesKnown(storage, static_cast<std::int64_t>(text.size()))) return false;
  const auto& span = since_.span.span();
  if (!span) return candidate.size() == text.size() && holdsAt(text, 0, candidate);
  // Around the span the agreed text is the view's; inside it, what the span replaced.
  const auto start = static_cast<std::size_t>(span->start);
  const auto referenceEnd = static_cast<std::size_t>(span->referenceEnd);
  const auto end = static_cast<std::size_t>(span->end);
  return static_cast<std::int64_t>(candidate.size()) == since_.span.referenceLength() &&
         holdsAt(text, 0, candidate.substr(0, start)) &&
         candidate.substr(start, referenceEnd - start) == since_.replaced &&
         holdsAt(text, end, candidate.substr(referenceEnd));
}

}  // namespace nkb
