/*
 * Sets a hidden view's input traits from one configuration; since the same view serves many
 * fields, whatever is not set again here carries over from the field before.
 */
#include "keyboard/bridge/InputTraits.h"

#include "keyboard/bridge/KeyboardTraits.h"
#include "platform/TextInputTraits.h"

void applyKeyboardTraits(NKBInputView& view, const NKBNativeKeyboardConfiguration& configuration,
                         const HiddenViews& views) {
  // A code that maps to no keyboard type leaves the view with the type it already had.
  if (auto keyboardType = nkb::keyboardTypeForCode(configuration.keyboardType())) {
    view.changeKeyboardType(*keyboardType);
  }

  // Suggestions, and the shortcut buttons beside them, only for plain autocorrected text.
  const bool suggestions = configuration.autocorrection() && !configuration.secure();
  view.changeAutocorrectionType(suggestions ? platform::TextAutocorrectionType::Yes
                                            : platform::TextAutocorrectionType::No);
  const auto shortcut = view.getShortcut();
  // The buttons come from the groups kept in `views`, not from the view itself, whose own may have
  // been emptied for an earlier field. With autocorrection and secure both true, suggestions is
  // false and both sides are emptied.
  shortcut->setLeadingBarButtonGroups(suggestions ? views.originalLeadingBarButtonGroups()
                                                  : platform::TextInputAssistantItem::Groups{});
  shortcut->setTrailingBarButtonGroups(suggestions ? views.originalTrailingBarButtonGroups()
                                                   : platform::TextInputAssistantItem::Groups{});

  view.changeSecureTextEntry(configuration.secure());

  // As with the keyboard type, an unmapped code keeps the previous capitalisation.
  if (auto autocapitalization =
          nkb::autocapitalizationTypeForCode(configuration.autocapitalizationType())) {
    view.changeAutocapitalizationType(*autocapitalization);
  }

  // Set on every call, without a check for an unmapped code.
  view.changeReturnKeyType(nkb::returnKeyTypeForCode(
      configuration.returnKeyType(), configuration.lineType(), configuration.hasNext()));

  // A field without a label or hint has none: nothing of the field shown before remains.
  view.changeAccessibilityLabel(configuration.label());
  view.changePlaceholder(configuration.placeholder());
}
