/*
 * Turns the edit hooks of TextInput into delegate calls and control-event actions; where a hook
 * has both, the delegate comes first.
 */
#include "platform/TextField.h"

namespace platform {

void TextField::addTarget(std::uint64_t events, Action action) {
  // A zero mask could match no event and an empty action would throw when called, so neither is
  // stored.
  if (events != 0 && action) targets_.emplace_back(events, std::move(action));
}

bool TextField::shouldChangeText(Range range, const std::u16string& replacement) {
  return delegate_ ? delegate_->shouldChangeCharactersInRange(*this, range, replacement) : true;
}

void TextField::textDidChange() {
  sendActions(ControlEvent::EditingChanged);
}

void TextField::didBeginEditing() {
  if (delegate_) delegate_->textFieldDidBeginEditing(*this);
  sendActions(ControlEvent::EditingDidBegin);
}

void TextField::didChangeSelection() {
  if (delegate_) delegate_->textFieldDidChangeSelection(*this);
}

void TextField::didEndEditing() {
  if (delegate_) delegate_->textFieldDidEndEditing(*this);
  sendActions(ControlEvent::EditingDidEnd);
}

void TextField::sendActions(std::uint64_t event) {
  // A copy: an action may add targets while it runs.
  const auto targets = targets_;
  for (const auto& [events, action] : targets) {
    // One entry can serve several events: EditingDidBegin | EditingDidEnd runs on both, but not on
    // EditingChanged.
    if (events & event) action(*this);
  }
}

}  // namespace platform
