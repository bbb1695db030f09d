#include "platform/wayland/InputMethodEdits.h"

#include "platform/TextInput.h"
#include "platform/wayland/Utf8Text.h"

namespace platform::wayland {
namespace {

// The text around the selection that the input method deleted, as two user edits: after the
// selection first, so that the part before it keeps its place. The selection itself stays.
void deleteAroundSelection(TextInput& input, std::uint32_t before, std::uint32_t after) {
  const TextRange selection = input.selectedTextRange();
  const std::int32_t beforeUnits = unitsBefore(input.text(), selection.start.offset, before);
  const std::int32_t afterUnits = unitsAfter(input.text(), selection.end.offset, after);
  if (afterUnits > 0) input.userReplace({selection.end.offset, afterUnits}, u"");
  const bool removedBefore =
      beforeUnits > 0 &&
      input.userReplace({selection.start.offset - beforeUnits, beforeUnits}, u"");
  const std::int32_t shift = removedBefore ? beforeUnits : 0;
  if (!selection.isEmpty()) {
    input.userSelect(selection.start.offset - shift, selection.end.offset - shift);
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
    // The commit replaces the composition as one edit, which the field judges before anybody
    // hears it: never as marked text first.
    input.commitMarkedText(fromUtf8(*edits.commit));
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
