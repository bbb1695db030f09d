#include "tests/support/SessionInvariants.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "keyboard/bridge/CharacterBoundaries.h"
#include "keyboard/bridge/NKBNativeKeyboard.h"
#include "keyboard/engine/UnityStringExchange.h"
#include "keyboard/session/EngineRequests.h"
#include "platform/Environment.h"
#include "platform/sim/SimulatedDevice.h"

namespace {

// A pass of the update pump has run by this long after any moment (it runs every 0.1 s).
constexpr double kOnePumpPassSeconds = 0.11;

double now() {
  return platform::Environment::current().uptime();
}

std::string utf8(const std::u16string& text) {
  char* buffer = nkb::toUnityString(text);
  std::string copy(buffer);
  std::free(buffer);
  return copy;
}

std::string inQuotes(const std::string& text) {
  return "'" + text + "'";
}

bool liesInside(std::int64_t start, std::int64_t end, std::size_t length) {
  return 0 <= start && start <= end && end <= static_cast<std::int64_t>(length);
}

// The bridge's report of a height in points, in pixels: truncated to whole points, scaled in
// single precision, truncated again.
std::uint64_t pixels(double points, double nativeScale) {
  const auto whole = static_cast<double>(static_cast<std::int32_t>(points));
  const float scaled = static_cast<float>(whole * nativeScale);
  return scaled > 0 ? static_cast<std::uint64_t>(scaled) : 0;
}

// "text:<text>:<start>:<end>", where the text may hold colons.
struct TextEdit {
  std::string text;
  std::int64_t start;
  std::int64_t end;
};
TextEdit parseTextEdit(const std::string& call) {
  const auto lastColon = call.rfind(':');
  const auto middleColon = call.rfind(':', lastColon - 1);
  return {call.substr(5, middleColon - 5),
          std::strtoll(call.c_str() + middleColon + 1, nullptr, 10),
          std::strtoll(call.c_str() + lastColon + 1, nullptr, 10)};
}

}  // namespace

NKBNativeKeyboard& SessionInvariants::bridge() const {
  return *NKBNativeKeyboard::getInstance();
}

platform::sim::SimulatedDevice& SessionInvariants::device() const {
  return *platform::sim::SimulatedDevice::current();
}

void SessionInvariants::begin() {
  showProvedAt_.reset();
  lastShow_.reset();
  callbacksSeen_ = engine_.calls().size();
  lastTextCall_.clear();
  engineText_.clear();
  engineSelection_.reset();
  unrelayedEdit_ = showQueued_ = showOpen_ = hideRequestedSinceShow_ = false;
  beforeQueuedUpdate_.reset();
  restoreStepsDue_.clear();
  restoreCarriedOutAt_.reset();
  lastStepEndedAt_ = hideTakenAfter_ = 0;
  lastHeight_.reset();
  hardwareKeyboard_ = false;
}

namespace {
// The view never takes a selection inside a character: it moves to the nearest boundaries.
std::pair<std::int32_t, std::int32_t> onBoundaries(const std::u16string& text, std::int32_t start,
                                                   std::int32_t end) {
  const nkb::Selection selection = nkb::selectionOnCharacterBoundaries(text, {start, end});
  return {selection.start, selection.end};
}
}  // namespace

void SessionInvariants::engineShowed(const std::u16string& text, std::int32_t start,
                                     std::int32_t end) {
  std::tie(start, end) = onBoundaries(text, start, end);
  settleRestores(/*requestNow=*/true);
  engineText_ = utf8(text);
  engineSelection_.reset();
  if (liesInside(start, end, text.size())) engineSelection_.emplace(start, end);
  lastShow_.emplace(text, std::make_pair(start, end));
  unrelayedEdit_ = false;
  beforeQueuedUpdate_.reset();
  showQueued_ = true;
}

void SessionInvariants::engineUpdated(const std::u16string& text, std::int32_t start,
                                      std::int32_t end) {
  std::tie(start, end) = onBoundaries(text, start, end);
  // Only the newest update is applied: one still queued when this one comes never happens.
  if (beforeQueuedUpdate_ && bridge().hasQueuedRequests()) {
    engineSelection_ = beforeQueuedUpdate_->selection;
    unrelayedEdit_ = beforeQueuedUpdate_->unrelayedEdit;
  } else {
    beforeQueuedUpdate_ = ViewBelief{engineSelection_, unrelayedEdit_};
  }
  // The bridge pushes only what differs from the last exchange: a text, or else a selection.
  // Until the pump has taken a queued show, that show is the last exchange.
  std::optional<std::u16string> lastText = bridge().lastText();
  auto lastSelection =
      std::make_pair(bridge().lastSelectionStartPosition(), bridge().lastSelectionEndPosition());
  if (showQueued_ && lastShow_) std::tie(lastText, lastSelection) = *lastShow_;
  const bool textPushed = !lastText || *lastText != text;
  engineText_ = utf8(text);
  // An edit the bridge has not relayed stays in the view unless the text is pushed.
  if (textPushed) unrelayedEdit_ = false;
  // Behind a queued show the view ends as the engine says either way: the show or the update
  // sets it (edits relayed meanwhile were the previous view's).
  const bool behindShow = showQueued_ && lastShow_;
  const bool pushed = textPushed || lastSelection != std::make_pair(start, end) || behindShow;
  // Nothing pushed: the view keeps the last exchange, which is what the engine sent, unless the
  // user has moved the selection since. A selection relayed in a race with an earlier update is
  // no longer the engine's belief.
  if (pushed || engineSelection_) {
    engineSelection_.reset();
    if (!unrelayedEdit_ && liesInside(start, end, text.size())) {
      engineSelection_.emplace(start, end);
    }
  }
}

void SessionInvariants::engineHid() {
  settleRestores(/*requestNow=*/true);
}

void SessionInvariants::settleRestores(bool requestNow) {
  // A restore takes its step a moment after it was asked for, unless a show or hide asked for
  // before then decides instead.
  const double time = now();
  std::erase_if(restoreStepsDue_, [&](double due) {
    if (time >= due) {
      restoreCarriedOutAt_ = std::max(restoreCarriedOutAt_.value_or(due), due);
      return true;
    }
    return requestNow;
  });
}

void SessionInvariants::engineRestored() {
  settleRestores(/*requestNow=*/false);
  restoreStepsDue_.push_back(now() + nkb::EngineRequests::kDeferredStepSeconds);
}

void SessionInvariants::userEdits(const std::function<void()>& edit) {
  // What an edit may change: the text, or only the selection (a character replaced by itself).
  const auto contents = [](const platform::TextInput* input) {
    if (!input) return std::make_pair(std::u16string(), platform::TextRange{});
    return std::make_pair(input->text(), input->selectedTextRange());
  };
  const auto* current = dynamic_cast<const platform::TextInput*>(bridge().currentView());
  const bool inProgress = bridge().requestInProgress();
  const auto currentBefore = contents(current);
  platform::TextInput* focused = device().focusedInput();
  const bool relayable = !inProgress && focused && current && focused->hash() == current->hash();
  const bool showWaits = bridge().state() == KeyboardState::PendingShow && focused && current &&
                         focused->hash() == current->hash();
  const auto before = contents(focused);
  edit();
  focused = device().focusedInput();
  const bool changed = focused && contents(focused) != before;
  if (showWaits && changed && !showProvedAt_) showProvedAt_ = now();
  // Autofill reaches the bridge's view even without the focus; in the middle of a request its
  // edit is not relayed either.
  const bool sameView = dynamic_cast<const platform::TextInput*>(bridge().currentView()) == current;
  if ((changed && !relayable) || (inProgress && sameView && contents(current) != currentBefore)) {
    unrelayedEdit_ = true;
    if (beforeQueuedUpdate_) beforeQueuedUpdate_->unrelayedEdit = true;
  }
}

void SessionInvariants::userSelected() {
  engineSelection_.reset();
  if (beforeQueuedUpdate_) beforeQueuedUpdate_->selection.reset();
}

void SessionInvariants::passwordAutofilled(std::string password) {
  if (!password.empty()) passwords_.push_back(std::move(password));
}

void SessionInvariants::followCallbacks() {
  settleRestores(/*requestNow=*/false);
  if (!bridge().hasQueuedRequests()) beforeQueuedUpdate_.reset();
  const auto& all = engine_.calls();
  for (; callbacksSeen_ < all.size(); ++callbacksSeen_) {
    const std::string& call = all[callbacksSeen_];
    if (call == "show" || call == "cancel") showProvedAt_.reset();
    if (call == "show") {
      if (showOpen_ && hideRequestedSinceShow_) {
        // A restore carried out since the hide was taken brings the keyboard back without ending
        // the show: this is its show.
        if (!restoreCarriedOutAt_ || *restoreCarriedOutAt_ < hideTakenAfter_) {
          problem("a show after a hide request came without a hide or cancel between");
        }
        restoreCarriedOutAt_.reset();
      }
      showOpen_ = true;
      hideRequestedSinceShow_ = false;
    } else if (call == "hide" || call == "cancel") {
      showOpen_ = false;
      hideRequestedSinceShow_ = false;
    } else if (call.rfind("text:", 0) == 0) {
      followTextEdit(call);
    } else if (call.rfind("selection:", 0) == 0) {
      followSelection(call);
    } else if (call.rfind("height:", 0) == 0) {
      followHeight(call);
    } else if (call.rfind("hardware:", 0) == 0) {
      hardwareKeyboard_ = call == "hardware:1";
    } else if (call.rfind("composition:", 0) == 0) {
      followCompositionUpdate(call);
    } else if (call.rfind("refused:", 0) == 0) {
      const std::string reason = call.substr(8);
      if (reason != "1" && reason != "2" && reason != "3") {
        problem("an edit was refused for an unknown reason: " + call);
      }
    }
    if (call.rfind("text:", 0) == 0) {
      lastTextCall_ = call;
    } else {
      lastTextCall_.clear();
    }
  }
  checkComposition();
  if (showProvedAt_ && !bridge().updatesEnabled()) showProvedAt_.reset();
  if (showProvedAt_ && now() >= *showProvedAt_ + kOnePumpPassSeconds) {
    problem(std::string("the user edited the view of a waiting show, and a pump pass later the "
                        "bridge is ") +
            keyboardStateName(bridge().state()) + " and the engine heard no show");
    showProvedAt_.reset();
  }
  // Once the pump has taken every request and the keyboard is up, the show is no longer the last
  // exchange: the edits relayed since are. The callbacks just followed may have come before the
  // pump took it (keys typed while an earlier show waited, relayed when that one completed), so
  // they were followed as edits behind a queued show.
  if (showQueued_ && bridge().state() == KeyboardState::Visible && !bridge().requestInProgress() &&
      !bridge().hasQueuedRequests()) {
    showQueued_ = false;
  }
  for (const std::string& line : device().takeLogLines()) {
    for (const std::string& password : passwords_) {
      if (line.find(password) != std::string::npos) {
        problem("the system log holds an autofilled password: " + inQuotes(line));
      }
    }
  }
}

void SessionInvariants::followTextEdit(const std::string& call) {
  const TextEdit edit = parseTextEdit(call);
  if (!liesInside(edit.start, edit.end, nkb::fromUnityString(edit.text.c_str()).size())) {
    problem("a relayed selection lies outside its text: " + call);
  }
  engineText_ = edit.text;
  const auto selection =
      std::make_pair(static_cast<std::int32_t>(edit.start), static_cast<std::int32_t>(edit.end));
  engineSelection_ = selection;
  unrelayedEdit_ = false;
  if (beforeQueuedUpdate_) beforeQueuedUpdate_ = ViewBelief{selection, false};
  // The engine has moved on to the field of a show it queued: the previous field's text must not
  // reach it.
  if (bridge().showWaiting()) {
    problem("the engine heard " + inQuotes(edit.text) +
            " after it queued a show for another field");
  }
}

void SessionInvariants::followSelection(const std::string& call) {
  // "selection:<start>:<end>": what the engine now holds, checked against the view at rest.
  const auto colon = call.find(':', 10);
  const auto selection =
      std::make_pair(static_cast<std::int32_t>(std::strtol(call.c_str() + 10, nullptr, 10)),
                     static_cast<std::int32_t>(std::strtol(call.c_str() + colon + 1, nullptr, 10)));
  engineSelection_ = selection;
  if (beforeQueuedUpdate_) beforeQueuedUpdate_->selection = selection;
}

void SessionInvariants::followHeight(const std::string& call) {
  const std::uint64_t height = std::strtoull(call.c_str() + 7, nullptr, 10);
  const auto& profile = device().profile();
  const double scale = platform::Environment::current().screen().nativeScale;
  if (height != 0 && height != pixels(profile.keyboardHeight, scale) &&
      height != pixels(profile.keyboardHeight + profile.suggestionBarHeight, scale)) {
    problem("a reported height is neither 0 nor the keyboard's height in pixels: " + call);
  }
  lastHeight_ = height;
}

void SessionInvariants::followCompositionUpdate(const std::string& call) {
  // "composition:<text>:<start>:<end>:<compositionStart>:<compositionEnd>". Its end may follow
  // an autofill callback, or come alone when the engine's update ends it.
  ++compositionUpdates_;
  const bool ends = call.size() > 6 && call.compare(call.size() - 6, 6, ":-1:-1") == 0;
  if (ends) return;
  const std::string withoutRange = call.substr(0, call.rfind(':', call.rfind(':') - 1));
  if ("text:" + withoutRange.substr(12) != lastTextCall_) {
    problem("a composition update does not repeat the text edit before it: " + call + " after " +
            inQuotes(lastTextCall_));
  }
}

void SessionInvariants::checkComposition() {
  const auto* current = dynamic_cast<const platform::TextInput*>(bridge().currentView());
  if (!current) return;
  if (bridge().composing() != current->markedTextRange().has_value()) {
    problem(std::string("the bridge ") + (bridge().composing() ? "composes" : "does not compose") +
            ", and its view " +
            (current->markedTextRange() ? "holds marked text" : "holds no marked text"));
  }
}

void SessionInvariants::noteHideRequestTaken() {
  if (showOpen_ && !hideRequestedSinceShow_ && bridge().state() == KeyboardState::PendingHide) {
    hideRequestedSinceShow_ = true;
    hideTakenAfter_ = lastStepEndedAt_;  // taken in the step that ends now
  }
  lastStepEndedAt_ = now();
}

bool SessionInvariants::engineKnowsTheText() const {
  return bridge().state() == KeyboardState::Visible && !bridge().requestInProgress() &&
         !unrelayedEdit_;
}

void SessionInvariants::checkTextsAgree() {
  // Once nothing is queued or in progress, the engine and the focused view agree.
  if (bridge().state() != KeyboardState::Visible || bridge().requestInProgress() ||
      unrelayedEdit_) {
    return;
  }
  if (!platform::Environment::current().mainQueue().pendingCount()) return;
  device().advance(0.1);  // let the pump take what the engine sent
  followCallbacks();
  // A pass of the pump in Visible has taken every request.
  if (bridge().updatesEnabled() && bridge().state() == KeyboardState::Visible) showQueued_ = false;
  if (!engineKnowsTheText()) return;
  ++comparisons_;
  const std::string viewText = utf8(bridge().currentView()->getText());
  if (viewText != engineText_) {
    problem("the engine holds " + inQuotes(engineText_) + ", the view " + inQuotes(viewText));
  }
}

void SessionInvariants::checkQuietPoint() {
  followCallbacks();
  if (const platform::TextInput* focused = device().focusedInput()) {
    const auto selection = focused->selectedTextRange();
    if (!liesInside(selection.start.offset, selection.end.offset, focused->text().size())) {
      problem("the focused input's selection lies outside its text");
    }
  }
  // Without the pump the bridge does not move on, by design.
  if (!bridge().updatesEnabled()) return;
  checkStateAgreesWithKeyboard();
  checkHiddenWasReported();
  checkShownHeightReported();
  if (bridge().hardwareKeyboardUpdatesEnabled()) checkHardwareKeyboardKnown();
  if (engineKnowsTheText()) compareWithFocusedView();
  showQueued_ = false;  // the pump has taken every request
}

void SessionInvariants::compareWithFocusedView() {
  ++comparisons_;
  const platform::TextInput* focused = device().focusedInput();
  if (!focused || focused->hash() != bridge().currentView()->getHashCode()) return;
  const std::string viewText = utf8(focused->text());
  if (viewText != engineText_) {
    problem("at rest the engine holds " + inQuotes(engineText_) + ", the view " +
            inQuotes(viewText));
    return;
  }
  const auto selection = focused->selectedTextRange();
  if (engineSelection_ && (engineSelection_->first != selection.start.offset ||
                           engineSelection_->second != selection.end.offset)) {
    problem("at rest the engine's selection is " + std::to_string(engineSelection_->first) + "-" +
            std::to_string(engineSelection_->second) + ", the view's " +
            std::to_string(selection.start.offset) + "-" + std::to_string(selection.end.offset) +
            " in " + inQuotes(viewText));
  }
}

void SessionInvariants::checkStateAgreesWithKeyboard() {
  const platform::TextInput* focused = device().focusedInput();
  const bool viewFocused = focused && focused->hash() == bridge().currentView()->getHashCode();
  const bool keyboardUp =
      device().keyboardShown() || device().keyboard().hardwareKeyboardAttached();
  switch (bridge().state()) {
    case KeyboardState::Visible:
      if (!viewFocused || !keyboardUp) {
        problem(std::string("the bridge is Visible, yet its view ") +
                (viewFocused ? "has no keyboard" : "does not hold the focus"));
      }
      break;
    case KeyboardState::Hidden:
      if (device().keyboardShown()) problem("the bridge is Hidden, yet the keyboard is up");
      break;
    default:
      problem(std::string("the bridge is still ") + keyboardStateName(bridge().state()) +
              " after every time-out");
  }
}

void SessionInvariants::checkHiddenWasReported() {
  // While showing, a height of 0 is held back by design (a hardware keyboard keeps the soft one
  // away): only a hidden bridge owes the engine its hide.
  if (bridge().state() != KeyboardState::Hidden) return;
  if (showOpen_) problem("the bridge is Hidden, and the engine heard no hide or cancel");
  if (lastHeight_.value_or(0) != 0) {
    problem("the bridge is Hidden, and the last height the engine heard is " +
            std::to_string(*lastHeight_));
  }
}

void SessionInvariants::checkShownHeightReported() {
  if (bridge().state() != KeyboardState::Visible || !device().keyboardShown()) return;
  const double scale = platform::Environment::current().screen().nativeScale;
  const std::uint64_t shown = pixels(device().keyboardHeight(), scale);
  // A keyboard shown at no height (one without its suggestion bar on a device whose keys take no
  // room) reads like a hardware keyboard's: its 0 is held back by design.
  if (shown == 0) return;
  if (lastHeight_.value_or(0) != shown) {
    problem("the keyboard is up at " + std::to_string(shown) +
            " pixels, and the last height the engine heard is " +
            std::to_string(lastHeight_.value_or(0)));
  }
}

void SessionInvariants::checkHardwareKeyboardKnown() {
  if (hardwareKeyboard_ != device().keyboard().hardwareKeyboardAttached()) {
    problem("the engine does not know whether a hardware keyboard is attached");
  }
}
