#include "keyboard/bridge/TextRelay.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <string>

#include "keyboard/text/StringExtensions.h"
#include "keyboard/util/NKBUtil.h"
#include "nkb/nkb.h"
#include "platform/Environment.h"

namespace {

constexpr std::int32_t kMultiLineNewline = NKB_LINE_TYPE_MULTI_LINE_NEWLINE;
constexpr std::int32_t kDeleteKey = 1;

std::int32_t narrow(std::int64_t value) {
  return static_cast<std::int32_t>(value);
}

// 32-bit signed arithmetic that wraps instead of overflowing.
std::int32_t wrappingAdd(std::int32_t a, std::int64_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint64_t>(b));
}

struct Selection {
  std::int32_t start;
  std::int32_t end;
};

Selection selectionOf(const platform::TextInput& input) {
  const auto range = input.selectedTextRange();
  const auto beginning = input.beginningOfDocument();
  return {narrow(input.offsetFromPosition(beginning, range.start)),
          narrow(input.offsetFromPosition(beginning, range.end))};
}

}  // namespace

void TextRelay::adoptRules(const NKBNativeKeyboardConfiguration& configuration) {
  characterValidation_ = configuration.characterValidation();
  emojisAllowed_ = configuration.emojisAllowed();
  // A negative limit becomes a very large one, which no text reaches.
  characterLimit_ =
      static_cast<std::uint64_t>(static_cast<std::int64_t>(configuration.characterLimit()));

  textValidator_.setValidation(characterValidation_);
  textValidator_.setLineType(configuration.lineType());
  textValidator_.setValidator(configuration.characterValidator());
  lineType_ = configuration.lineType();
}

// --- Should-change ------------------------------------------------------------------------------

bool TextRelay::shouldChangeCharactersInRange(platform::TextField& field, platform::Range range,
                                              const std::u16string& replacement) {
  return shouldChange(field, range, replacement);
}

bool TextRelay::shouldChangeTextInRange(platform::TextView& view, platform::Range range,
                                        const std::u16string& replacement) {
  return shouldChange(view, range, replacement);
}

bool TextRelay::shouldChange(platform::TextInput& input, platform::Range range,
                             const std::u16string& replacement) {
  if (replacement.empty()) return true;  // deleting is always allowed
  if (lineType_ != kMultiLineNewline && replacement == u"\n") {
    engine_.onKeyboardDone();
    return false;
  }
  if (!emojisAllowed_ && characterLimit_ != 0 &&
      views_.current()->getText().size() >= characterLimit_) {
    // The length the edit would leave, without building the text.
    const auto length = static_cast<std::int64_t>(input.text().size());
    const std::int64_t location = std::clamp<std::int64_t>(range.location, 0, length);
    const std::int64_t removed = std::clamp<std::int64_t>(range.length, 0, length - location);
    const auto resulting = static_cast<std::uint64_t>(
        length - removed + static_cast<std::int64_t>(replacement.size()));
    if (resulting > characterLimit_) return false;
  }
  if (input.isFirstResponder() && !emojisAllowed_ && NKBUtil::containsEmoji(replacement)) {
    return false;
  }
  return true;
}

// --- Did-change ---------------------------------------------------------------------------------

bool TextRelay::isCurrentView(const platform::View& view) const {
  const NKBInputView* current = views_.current();
  return current && view.hash() == current->getHashCode();
}

void TextRelay::textFieldDidChange(platform::TextField& field) {
  if (!isCurrentView(field)) {
    // An autofill view filled in the background reports only its own text.
    if (const auto type = views_.autofillTypeForHashCode(field.hash()); type != 0) {
      engine_.onAutofillUpdate(field.text(), narrow(type));
    }
    return;
  }
  relayEdit(field, true);
}

void TextRelay::textViewDidChange(platform::TextView& view) {
  relayEdit(view, false);
}

void TextRelay::relayEdit(platform::TextInput& input, bool isTextField) {
  const Selection selection = selectionOf(input);
  if (requestInProgress_)
    return;  // a show or hide is in progress: the next relayed edit carries it

  if (characterValidation_ != 0) {
    const std::u16string& old = input.text();
    const std::int32_t selectionStart =
        wrappingAdd(selection.end, -static_cast<std::int64_t>(selection.start)) > 0
            ? selection.start
            : -1;
    textValidator_.validate(u"", old, selection.start, selectionStart);
    const std::u16string& validated = textValidator_.resultText();
    if (!nkb::sameCodeUnits(validated, old)) {
      const auto growth =
          static_cast<std::int64_t>(validated.size()) - static_cast<std::int64_t>(old.size());
      input.undoManager().removeAllActions();
      input.setText(validated);
      moveCaret(input, isTextField, wrappingAdd(selection.start, growth));
    }
  }

  const Selection relayed = selectionOf(input);
  engine_.onTextEditUpdate(input.text(), relayed.start, relayed.end);
  if (isTextField) {
    if (const auto type = views_.autofillTypeForHashCode(input.hash()); type != 0) {
      engine_.onAutofillUpdate(input.text(), narrow(type));
    }
  }
  lastText_ = input.text();
  lastSelectionStartPosition_ = relayed.start;
  lastSelectionEndPosition_ = relayed.end;
}

void TextRelay::moveCaret(platform::TextInput& input, bool isTextField, std::int32_t caret) {
  try {
    if (isTextField) {
      const auto position = input.positionFromPosition(input.beginningOfDocument(), caret);
      input.setSelectedTextRange(input.textRangeFromPosition(position, position));
    } else {
      static_cast<platform::TextView&>(input).setSelectedRange({caret, 0});
    }
  } catch (const std::exception&) {
    platform::Environment::current().log().write("iOS: Failed to change caret: " +
                                                 std::to_string(caret));
  }
}

// --- End of editing and the delete key ----------------------------------------------------------

void TextRelay::textFieldDidEndEditing(platform::TextField& field) {
  // Leaving an autofill field on its own (the user dismissed it) is a cancel.
  const auto* view = dynamic_cast<const NKBSingleLineView*>(&field);
  if (view && view->getAutofillType() != 0 && !requestInProgress_) engine_.onKeyboardCancel();
}

void TextRelay::textFieldDidDelete() {
  engine_.onSpecialKeyPressed(kDeleteKey);
}

// --- The engine's text updates ------------------------------------------------------------------

void TextRelay::applyTextEditUpdate(const std::u16string& text, std::int32_t selectionStartPosition,
                                    std::int32_t selectionEndPosition, bool forced) {
  NKBInputView& view = *views_.current();
  try {
    if (forced || !lastText_ || !nkb::sameCodeUnits(text, *lastText_)) {
      view.changeText(text);
      lastText_ = text;
      view.changeSelection(selectionStartPosition, selectionEndPosition);
      lastSelectionStartPosition_ = selectionStartPosition;
      lastSelectionEndPosition_ = selectionEndPosition;
    } else if (selectionStartPosition != lastSelectionStartPosition_ ||
               selectionEndPosition != lastSelectionEndPosition_) {
      view.changeSelection(selectionStartPosition, selectionEndPosition);
      lastSelectionStartPosition_ = selectionStartPosition;
      lastSelectionEndPosition_ = selectionEndPosition;
    }
  } catch (const std::exception&) {
    // A refused update leaves the view as the platform left it; the engine's next update or the
    // user's next edit brings both sides together again.
  }
}
