#include "platform/wayland/InputMethodEdits.h"

#include "platform/TextInput.h"
#include "platform/wayland/Utf8Text.h"

namespace platform::wayland {
namespace {

// The text around the selection that the input method deleted, as two user edits (after the
// selection first, so that the selection's start stays put for the second).
void deleteAroundSelection(TextInput& input, std::uint32_t before, std::uint32_t after) {
  const TextRange selection = input.selectedTextRange();
  if (after > 0) {
    const std::int32_t units = unitsAfter(input.text(), selection.end.offset, after);
    if (units > 0) input.userReplace({selection.end.offset, units}, u"");
  }
  if (before > 0) {
    const std::int32_t start = input.selectedTextRange().start.offset;
    const std::int32_t units = unitsBefore(input.text(), start, before);
    if (units > 0) input.userReplace({start - units, units}, u"");
  }
}

Range selectionInPreedit(const InputMethodEdits::Preedit& preedit, std::int64_t length) {
  if (preedit.cursorBegin < 0 || preedit.cursorEnd < 0) return {length, 0};  // hidden: at the end
  const std::int32_t begin = unitsInFirstBytes(preedit.text, preedit.cursorBegin);
  const std::int32_t end = unitsInFirstBytes(preedit.text, preedit.cursorEnd);
  return begin <= end ? Range{begin, end - begin} : Range{end, begin - end};
}

}  // namespace

void applyInputMethodEdits(TextInput& input, const InputMethodEdits& edits) {
  const bool composing = input.markedTextRange().has_value();
  const bool deletes = edits.deleteBefore > 0 || edits.deleteAfter > 0;
  bool committed = false;
  if (composing && edits.commit && !deletes) {
    // The commit replaces the composition: the field judges it as one edit.
    const std::u16string text = fromUtf8(*edits.commit);
    input.setMarkedText(text, {static_cast<std::int64_t>(text.size()), 0});
    input.unmarkText();
    committed = true;
  } else if (composing && (deletes || edits.commit || !edits.preedit)) {
    input.setMarkedText(u"", {0, 0});
  }
  if (deletes) deleteAroundSelection(input, edits.deleteBefore, edits.deleteAfter);
  if (edits.commit && !committed && !edits.commit->empty())
    input.insertText(fromUtf8(*edits.commit));
  if (edits.preedit && !edits.preedit->text.empty()) {
    const std::u16string text = fromUtf8(edits.preedit->text);
    input.setMarkedText(text,
                        selectionInPreedit(*edits.preedit, static_cast<std::int64_t>(text.size())));
  } else if (edits.preedit && input.markedTextRange()) {
    input.setMarkedText(u"", {0, 0});
  }
}

}  // namespace platform::wayland
