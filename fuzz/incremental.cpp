// Incremental validation against a whole pass, on texts, configurations and edit sequences that
// the fuzzer shapes: after every edit, the known text with the change applied must be what the
// whole pass makes of the edited text. Texts are built from repeated pieces so that they run
// over several checkpoints. Any difference is a bug.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzBytes.h"
#include "keyboard/validation/IncrementalValidator.h"
#include "keyboard/validation/NKBTextValidator.h"

namespace {

using fuzzing::Bytes;

// A piece of text repeated up to a few hundred times, with a few code units changed here and
// there: long enough for checkpoints, with something for the edits to disturb.
std::u16string longText(Bytes& bytes, std::size_t maxLength) {
  const std::u16string piece = bytes.text(24);
  std::u16string text;
  const int repeats = bytes.small(0, 255) * 4;
  for (int i = 0; i < repeats && text.size() + piece.size() <= maxLength; ++i) text += piece;
  for (int changes = bytes.small(0, 3); changes > 0 && !text.empty(); --changes) {
    text[static_cast<std::size_t>(bytes.wide() & 0x7FFFFFFF) % text.size()] = bytes.unit();
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes bytes(data, size);
  const std::int32_t validation = bytes.small(-1, 10);
  const std::int32_t lineType = bytes.small(-1, 3);
  const auto rules = validation == 8 && (bytes.byte() & 1) ? fuzzing::ruleSet(bytes) : nullptr;

  NKBTextValidator whole;
  whole.setValidation(nkb::validationModeForCode(validation));
  whole.setLineType(nkb::lineTypeForCode(lineType));
  whole.setValidator(rules);
  nkb::IncrementalValidator incremental;
  incremental.configure(nkb::validationModeForCode(validation), nkb::lineTypeForCode(lineType),
                        rules);

  std::u16string text = longText(bytes, 3000);
  const auto check = [&](const nkb::ValidationChange& change, std::int32_t caret,
                         std::int32_t selectionStart) {
    whole.validate(u"", text, caret, selectionStart);
    if (change.start < 0 || change.start > change.end ||
        change.end > static_cast<std::int32_t>(text.size())) {
      __builtin_trap();
    }
    text.replace(static_cast<std::size_t>(change.start),
                 static_cast<std::size_t>(change.end - change.start), change.replacement);
    if (text != whole.resultText() ||
        incremental.knownLength() != static_cast<std::int32_t>(text.size())) {
      __builtin_trap();
    }
  };
  // The caret after an edit is mostly past what it typed; sometimes at 0, which the numeric
  // modes' minus sign follows.
  const auto caretAfter = [&bytes](std::int32_t typedEnd) {
    return (bytes.byte() & 7) == 0 ? 0 : typedEnd;
  };

  std::int32_t caret = caretAfter(static_cast<std::int32_t>(text.size()));
  check(incremental.validateAll(text, caret, -1), caret, -1);
  for (int edits = bytes.small(1, 24); edits > 0 && !bytes.empty(); --edits) {
    const auto length = static_cast<std::int32_t>(text.size());
    // Most edits are keystrokes; some replace a stretch, paste a long text, or forget.
    const std::int32_t start = bytes.small(0, 255) * (length + 1) / 256;
    std::int32_t end = start;
    std::u16string replacement;
    switch (bytes.byte() % 8) {
      case 0:
        end = std::min(length, start + bytes.small(0, 255) * 4);
        break;
      case 1:
        replacement = longText(bytes, 1000);
        end = std::min(length, start + bytes.small(0, 40));
        break;
      case 2:
        incremental.forget();
        [[fallthrough]];
      case 3:
        end = std::min(length, start + bytes.small(0, 3));
        replacement = bytes.text(6);
        break;
      default:
        if ((bytes.byte() & 1) && start < length) {
          end = start + 1;
        } else {
          replacement = std::u16string(1, bytes.unit());
        }
        break;
    }
    text.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start),
                 replacement);
    caret = caretAfter(start + static_cast<std::int32_t>(replacement.size()));
    const std::int32_t selectionStart = (bytes.byte() & 15) == 0 ? 0 : -1;
    check(incremental.validateEdit(text, nkb::TextEdit{start, end, replacement}, caret,
                                   selectionStart),
          caret, selectionStart);
  }
  return 0;
}
