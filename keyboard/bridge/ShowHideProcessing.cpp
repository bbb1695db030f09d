// Show and hide requests: apply a configuration, choose and prepare the input view, start the
// show or the hide. The pump completes both.
#include "keyboard/bridge/KeyboardTraits.h"
#include "keyboard/bridge/NKBNativeKeyboard.h"
#include "keyboard/config/NKBNativeKeyboardConfiguration.h"
#include "platform/TextInputTraits.h"

namespace {

// A show request without a configuration reads every setting as 0, false or none.
const NKBNativeKeyboardConfiguration& configurationOf(const NKBKeyboardShowEvent& event) {
  static const NKBNativeKeyboardConfiguration kDefaults;
  return event.configuration() ? *event.configuration() : kDefaults;
}

}  // namespace

void NKBNativeKeyboard::processKeyboardShowEvent(const NKBKeyboardShowEvent& event) {
  relay_.discardComposition();
  const auto& configuration = configurationOf(event);
  relay_.adoptRules(configuration);

  NKBInputView* const previousView = views_.current();
  determineCurrentView(configuration.autofillType());
  configureKeyboardType(event);
  relay_.applyTextEditUpdate(event.text(), event.selectionStartPosition(),
                             event.selectionEndPosition(), true);
  // A switched view is focused by the pump once the previous view's keyboard has gone.
  handle(nkb::ShowProcessed{.viewSwitched = views_.current() != previousView});
}

void NKBNativeKeyboard::determineCurrentView(std::int64_t autofillType) {
  NKBInputView* const wanted = views_.viewFor(autofillType, relay_.lineType() != 0);
  if (wanted == views_.current()) return;
  handle(nkb::ViewSwitched{});  // while the previous view is still current
  views_.setCurrent(wanted);
  applyTextFieldRect();
}

void NKBNativeKeyboard::configureKeyboardType(const NKBKeyboardShowEvent& event) {
  const auto& configuration = configurationOf(event);
  NKBInputView& view = *views_.current();

  if (auto keyboardType = nkb::keyboardTypeForCode(configuration.keyboardType())) {
    view.changeKeyboardType(*keyboardType);
  }

  // Suggestions, and the shortcut buttons beside them, only for plain autocorrected text.
  const bool suggestions = configuration.autocorrection() && !configuration.secure();
  view.changeAutocorrectionType(suggestions ? platform::TextAutocorrectionType::Yes
                                            : platform::TextAutocorrectionType::No);
  const auto shortcut = view.getShortcut();
  shortcut->setLeadingBarButtonGroups(suggestions ? views_.originalLeadingBarButtonGroups()
                                                  : platform::TextInputAssistantItem::Groups{});
  shortcut->setTrailingBarButtonGroups(suggestions ? views_.originalTrailingBarButtonGroups()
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
  relay_.endComposition();
  handle(nkb::HideProcessed{});
}
