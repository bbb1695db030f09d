#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "keyboard/bridge/HiddenViews.h"
#include "keyboard/config/NKBNativeKeyboardConfiguration.h"
#include "keyboard/engine/NKBUnityCallback.h"
#include "keyboard/events/NKBIUnityEvent.h"
#include "keyboard/validation/NKBTextValidator.h"

// Between the hidden views and the engine: the field's rules from the last show request decide
// what the user may type; every edit of the current view is validated, written back and relayed
// with its selection; the engine's own text updates go the other way. It is the delegate of
// every hidden view. Main thread only.
class TextRelay final : public InputViewsDelegate {
 public:
  // `requestInProgress` is the show or hide request that the pump is carrying out, if any: an
  // edit made meanwhile is not relayed (the next relayed edit carries it).
  TextRelay(const NKBUnityCallback& engine, const HiddenViews& views,
            const std::shared_ptr<NKBIUnityEvent>& requestInProgress)
      : engine_(engine), views_(views), requestInProgress_(requestInProgress) {}
  TextRelay(const TextRelay&) = delete;
  TextRelay& operator=(const TextRelay&) = delete;

  // Takes the field's rules from a show request's configuration.
  void adoptRules(const NKBNativeKeyboardConfiguration& configuration);

  // --- From the views ---------------------------------------------------------------------------

  bool shouldChangeCharactersInRange(platform::TextField& field, platform::Range range,
                                     const std::u16string& replacement) override;
  bool shouldChangeTextInRange(platform::TextView& view, platform::Range range,
                               const std::u16string& replacement) override;
  // The editing-changed action of every single-line view.
  void textFieldDidChange(platform::TextField& field);
  void textViewDidChange(platform::TextView& view) override;
  void textFieldDidEndEditing(platform::TextField& field) override;
  void textFieldDidDelete() override;

  // --- From the engine --------------------------------------------------------------------------

  // Puts the engine's text and selection in the current view. Unless `forced`, a text equal to
  // the last one known only moves the selection, and only when it differs.
  void applyTextEditUpdate(const std::u16string& text, std::int32_t selectionStartPosition,
                           std::int32_t selectionEndPosition, bool forced);

  // --- Read-only --------------------------------------------------------------------------------

  bool emojisAllowed() const { return emojisAllowed_; }
  std::int32_t characterValidation() const { return characterValidation_; }
  std::int32_t lineType() const { return lineType_; }
  std::uint64_t characterLimit() const { return characterLimit_; }
  const NKBTextValidator& textValidator() const { return textValidator_; }
  // The text and selection that the engine and the current view last agreed on.
  const std::optional<std::u16string>& lastText() const { return lastText_; }
  std::int32_t lastSelectionStartPosition() const { return lastSelectionStartPosition_; }
  std::int32_t lastSelectionEndPosition() const { return lastSelectionEndPosition_; }

 private:
  bool shouldChange(platform::TextInput& input, platform::Range range,
                    const std::u16string& replacement);
  bool isCurrentView(const platform::View& view) const;
  void relayEdit(platform::TextInput& input, bool isTextField);
  void moveCaret(platform::TextInput& input, bool isTextField, std::int32_t caret);

  const NKBUnityCallback& engine_;
  const HiddenViews& views_;
  const std::shared_ptr<NKBIUnityEvent>& requestInProgress_;

  bool emojisAllowed_ = false;
  std::int32_t characterValidation_ = 0;
  std::int32_t lineType_ = 0;
  std::uint64_t characterLimit_ = 0;
  NKBTextValidator textValidator_;

  std::optional<std::u16string> lastText_;
  std::int32_t lastSelectionStartPosition_ = 0;
  std::int32_t lastSelectionEndPosition_ = 0;
};
