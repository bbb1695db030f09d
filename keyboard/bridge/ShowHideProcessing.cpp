// Show and hide requests: apply a configuration, choose and prepare the input view, start the
// show or the hide. The pump completes both.
#include "keyboard/bridge/KeyboardTraits.h"
#include "keyboard/bridge/NKBNativeKeyboard.h"
#include "keyboard/config/NKBNativeKeyboardConfiguration.h"
#include "platform/Environment.h"
#include "platform/TextInputTraits.h"

namespace {

// A show request without a configuration reads every setting as 0, false or none.
const NKBNativeKeyboardConfiguration& configurationOf(const NKBKeyboardShowEvent& event) {
  static const NKBNativeKeyboardConfiguration kDefaults;
  return event.configuration() ? *event.configuration() : kDefaults;
}

}  // namespace

void NKBNativeKeyboard::processKeyboardShowEvent(const NKBKeyboardShowEvent& event) {
  const auto& configuration = configurationOf(event);
  characterValidation_ = configuration.characterValidation();
  emojisAllowed_ = configuration.emojisAllowed();
  // A negative limit becomes a very large one, which no text reaches.
  characterLimit_ =
      static_cast<std::uint64_t>(static_cast<std::int64_t>(configuration.characterLimit()));

  textValidator_->setValidation(characterValidation_);
  textValidator_->setLineType(configuration.lineType());
  textValidator_->setValidator(configuration.characterValidator());
  lineType_ = configuration.lineType();

  NKBInputView* const previousView = currentView_;
  determineCurrentView(configuration.autofillType());
  configureKeyboardType(event);
  applyTextEditUpdate(event.text(), event.selectionStartPosition(), event.selectionEndPosition(),
                      true);
  pendingStartTime_ = now();
  visibleStartTime_ = now();

  // A switched view is focused by the pump once the previous view's keyboard has gone.
  if (currentView_ != previousView) return;
  state_ = KeyboardState::PendingShow;
  currentView_->requestFocus();
  currentView_->refreshInputViews();
}

void NKBNativeKeyboard::determineCurrentView(std::int64_t autofillType) {
  multiline_ = lineType_ != 0;
  NKBInputView* wanted = nullptr;
  if (autofillType != 0) {
    wanted = getViewForAutofill(autofillType).get();
  } else if (multiline_) {
    wanted = multilineView_.get();
  } else {
    wanted = singleLineView_.get();
  }
  if (wanted == currentView_) return;
  state_ = KeyboardState::PendingReload;
  currentView_->loseFocus();
  currentView_ = wanted;
}

void NKBNativeKeyboard::configureKeyboardType(const NKBKeyboardShowEvent& event) {
  const auto& configuration = configurationOf(event);
  NKBInputView& view = *currentView_;

  if (auto keyboardType = nkb::keyboardTypeForCode(configuration.keyboardType())) {
    view.changeKeyboardType(*keyboardType);
  }

  // Suggestions, and the shortcut buttons beside them, only for plain autocorrected text.
  const bool suggestions = configuration.autocorrection() && !configuration.secure();
  view.changeAutocorrectionType(suggestions ? platform::TextAutocorrectionType::Yes
                                            : platform::TextAutocorrectionType::No);
  const auto shortcut = view.getShortcut();
  shortcut->setLeadingBarButtonGroups(suggestions ? originalLeadingBarButtonGroups_
                                                  : platform::TextInputAssistantItem::Groups{});
  shortcut->setTrailingBarButtonGroups(suggestions ? originalTrailingBarButtonGroups_
                                                   : platform::TextInputAssistantItem::Groups{});

  view.changeSecureTextEntry(configuration.secure());

  if (auto autocapitalization =
          nkb::autocapitalizationTypeForCode(configuration.autocapitalizationType())) {
    view.changeAutocapitalizationType(*autocapitalization);
  }

  view.changeReturnKeyType(nkb::returnKeyTypeForCode(
      configuration.returnKeyType(), configuration.lineType(), configuration.hasNext()));
}

void NKBNativeKeyboard::processKeyboardHideEvent(const NKBKeyboardHideEvent&) {
  state_ = KeyboardState::PendingHide;
  pendingStartTime_ = now();
  currentView_->loseFocus();
}
