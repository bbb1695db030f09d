/*
 * Plays parsed commands against a simulated device and the keyboard bridge, with a demo form
 * acting as the engine. play() routes a command to the device, a user action or the engine's side;
 * afterStep() then lets the invariants follow the callbacks that engine_ recorded, hands these to
 * form_, and aborts if a problem was noted. The form's answers can issue new requests, which come
 * back through requested() and set commandGiven_, the flag that makes quiet() wait again.
 */
#include "fuzz/session/SessionPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "keyboard/bridge/KeyboardTraits.h"
#include "keyboard/bridge/NKBNativeKeyboard.h"
#include "keyboard/engine/UnityStringExchange.h"
#include "platform/sim/SimulatedDevice.h"
#include "tests/support/FakeEngineBridge.h"

namespace fuzz_session {
namespace {

// Beyond the longest time-out (a temporary focus, 3.6 s) and the hardware-keyboard poll (3 s).
constexpr double kQuietSeconds = 5.0;
constexpr double kLongestAdvance = 10.0;
// Device profiles keep their animations well inside a quiet interval.
constexpr double kLongestAnimation = 1.0;
// Texts are cut here, so that typing stays quick.
constexpr std::size_t kLongestText = 256;
// Every autofilled password ends with this invisible separator, which the session strips from
// every other text: a log line holding a password cannot hold it by chance.
constexpr std::string_view kPasswordMark = "\u2063";

// An empty or non-numeric word gives 0, and a number out of range becomes the nearest limit:
// "99999999999" is read as 2147483647.
std::int32_t toInt32(const std::string& word) {
  const long long value = std::strtoll(word.c_str(), nullptr, 10);
  return static_cast<std::int32_t>(std::clamp<long long>(value, std::numeric_limits<int32_t>::min(),
                                                         std::numeric_limits<int32_t>::max()));
}

// A number within [low, high]; anything else keeps `fallback`.
double toNumber(const std::string& word, double low, double high, double fallback) {
  char* end = nullptr;
  const double value = std::strtod(word.c_str(), &end);
  // strtod also reads "nan" and "inf". A NaN compares false with both bounds, so without isfinite
  // it would pass as in range.
  if (end == word.c_str() || !std::isfinite(value) || value < low || value > high) {
    return fallback;
  }
  return value;
}

std::string withoutPasswordMark(std::string text) {
  // Each search starts again at the front, because an erasure can join the bytes around it into a
  // new mark: E2 E2 81 A3 81 A3 loses its middle three bytes and leaves E2 81 A3, which the next
  // pass removes.
  for (auto at = text.find(kPasswordMark); at != std::string::npos; at = text.find(kPasswordMark)) {
    text.erase(at, kPasswordMark.size());
  }
  return text;
}

// The command's text as the engine or the user gives it: cut to length, never marked.
std::string textOf(const Command& command) {
  // The cut counts bytes, so a text may end in half a UTF-8 character; code that takes it must
  // allow for that, as the dump in configurationFrom() does.
  return withoutPasswordMark(command.text.substr(0, kLongestText));
}

std::u16string utf16(const std::string& text) {
  return nkb::fromUnityString(text.c_str());
}

// A configuration from the engine's own keys, with any values.
std::string configurationFrom(const Command& command) {
  const char* const numbers[] = {"keyboardType", "characterValidation",    "characterLimit",
                                 "lineType",     "autocapitalizationType", "returnKeyType"};
  const char* const flags[] = {"hasNext", "autocorrection", "secure", "emojisAllowed"};
  nlohmann::json configuration;
  std::size_t word = 0;
  for (const char* key : numbers) configuration[key] = toInt32(command.words[word++]);
  // Odd is tested as != 0 because the remainder of a negative odd number is -1: -3 % 2 gives -1,
  // which counts as true.
  for (const char* key : flags) configuration[key] = toInt32(command.words[word++]) % 2 != 0;
  configuration["autofillType"] = toInt32(command.words[word]);
  if (!command.text.empty()) configuration["characterValidatorJSON"] = textOf(command);
  // By default dump() throws on invalid UTF-8, which fuzzed or cut text may contain; replace
  // writes U+FFFD instead.
  return configuration.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A profile within what the simulated device accepts: positive sizes and scales, non-negative
// keyboard heights, animations inside a quiet interval.
platform::sim::DeviceProfile profileFrom(const std::vector<std::string>& words) {
  // The two names stand alone, and the other six words are not read. Otherwise each word that is
  // missing, unreadable or out of range keeps the phone's value, so "device 800" is a phone 800
  // wide.
  if (words[0] == "tablet") return platform::sim::DeviceProfile::tablet();
  auto profile = platform::sim::DeviceProfile::phone();
  if (words[0] == "phone") return profile;
  profile.screenWidth = toNumber(words[0], 1, 5000, profile.screenWidth);
  profile.screenHeight = toNumber(words[1], 1, 5000, profile.screenHeight);
  profile.scale = toNumber(words[2], 0.1, 10, profile.scale);
  profile.nativeScale = toNumber(words[3], 0.1, 10, profile.nativeScale);
  profile.keyboardHeight = toNumber(words[4], 0, 5000, profile.keyboardHeight);
  profile.suggestionBarHeight = toNumber(words[5], 0, 5000, profile.suggestionBarHeight);
  profile.animationSeconds = toNumber(words[6], 0, kLongestAnimation, profile.animationSeconds);
  return profile;
}

// A recorded callback, "<name>:<text>:<n1>:...:<nk>" (the text, where there is one, may hold
// colons; the numbers do not), split from the right.
struct RecordedCall {
  std::string text;
  std::vector<std::int32_t> numbers;
};
// With two numbers, "text:a:b:3:5" yields 5, then 3, and the text "a:b" between the first colon
// and the last cut. In "selection:3:5" the last cut falls on the first colon, so the text stays
// empty. Numbers that the call lacks stay 0.
RecordedCall splitCall(const std::string& call, std::size_t numbers) {
  RecordedCall split{{}, std::vector<std::int32_t>(numbers)};
  std::size_t end = call.size();
  for (std::size_t i = numbers; i-- > 0 && end > 0;) {
    const auto colon = call.rfind(':', end - 1);
    if (colon == std::string::npos) break;
    split.numbers[i] = toInt32(call.substr(colon + 1, end - colon - 1));
    end = colon;
  }
  const auto nameEnd = call.find(':');
  if (nameEnd < end) split.text = call.substr(nameEnd + 1, end - nameEnd - 1);
  return split;
}

}  // namespace

SessionPlayer::SessionPlayer() {
  Command phone{"device", {"phone", "", "", "", "", "", ""}, ""};
  startDevice(phone);
}

NKBNativeKeyboard& SessionPlayer::bridge() const {
  // Looked up on each call, because initialize() replaces the bridge and a kept reference would
  // outlive it.
  return *NKBNativeKeyboard::getInstance();
}

void SessionPlayer::play(const Command& command) {
  ++steps_;
  const std::string& verb = command.verb;
  if (verb == "device") {
    startDevice(command);
  } else if (verb == "quiet") {
    quiet();
    return;
  } else if (verb == "advance") {
    device().advance(toNumber(command.words[0], 0, kLongestAdvance, 0));
  } else if (verb == "hardwareKeyboard") {
    device().setHardwareKeyboard(command.words[0] == "on");
  } else if (verb == "credentialStoreFails") {
    device().credentials().failWith(textOf(command));
  } else if (verb == "credentialStoreWorks") {
    device().credentials().failWith(std::nullopt);
  } else if (verb == "type" || verb == "paste" || verb == "return" || verb == "delete" ||
             verb == "select" || verb == "dismiss" || verb == "autofill") {
    runUserAction(command);
  } else {
    runEngineCommand(command);
  }
  afterStep();
}

void SessionPlayer::quiet() {
  // The form may answer what arrives meanwhile (a cancel, a Done); then it waits again.
  for (int round = 0; round < 3; ++round) {
    // Cleared before time passes, to catch requests made during the advance as well as those from
    // the answers in afterStep(). Only a full interval without one counts as quiet; if all three
    // rounds see a request, the method returns without checkQuietPoint().
    commandGiven_ = false;
    device().advance(kQuietSeconds);
    afterStep();
    if (!commandGiven_) {
      invariants_.checkQuietPoint();
      failOnProblems();
      return;
    }
  }
}

void SessionPlayer::startDevice(const Command& command) {
  device_ = platform::sim::SimulatedDevice::reset(profileFrom(command.words));
  // Raw shows start from an empty configuration again and the extended callbacks are forgotten,
  // but deltas_ is kept, so initialize() hands the delta callbacks to the new bridge.
  nextConfiguration_ = "{}";
  extendedCallbacks_ = false;
  initialize();
  // As a game starts: both chains running.
  bridge().enableUpdates();
  bridge().enableHardwareKeyboardUpdates();
}

void SessionPlayer::initialize() {
  invariants_.begin();
  // Callbacks of the earlier bridge are skipped, since the fresh form knows nothing of them. The
  // index is taken before the bridge is made, so what the new one reports while it starts, such as
  // a hardware keyboard already attached, is still answered.
  callbacksAnswered_ = engine_.calls().size();
  startForm();
  initializeBridge(engine_);
  engine_.sent(u"");
  if (deltas_) {
    takeDeltas();
  } else if (extendedCallbacks_) {
    const nkb_ExtendedCallbacks callbacks = FakeEngine::extendedCallbacks();
    bridge().setExtendedCallbacks(&callbacks);
  }
}

void SessionPlayer::takeDeltas() {
  const nkb_ExtendedCallbacks callbacks = FakeEngine::deltaCallbacks();
  bridge().setExtendedCallbacks(&callbacks);
  // Each delta must leave the engine's copy holding what the view holds.
  engine_.checkCopyAgainst([this] { return bridge().currentView()->getText(); });
}

void SessionPlayer::runEngineCommand(const Command& command) {
  const std::string& verb = command.verb;
  if (verb == "focus") {
    form_->focus(fieldNamed(command.words[0]));
  } else if (verb == "blur") {
    form_->blur();
  } else if (verb == "setText") {
    form_->setText(fieldNamed(command.words[0]), textOf(command));
  } else if (verb == "settings") {
    // Only stored: nothing reaches the bridge until a "show", and later shows use it too until
    // another "settings", "config" or "device" replaces it.
    nextConfiguration_ = configurationFrom(command);
  } else if (verb == "config") {
    nextConfiguration_ = textOf(command);
  } else if (verb == "show") {
    show(textOf(command), toInt32(command.words[0]), toInt32(command.words[1]), nextConfiguration_);
  } else if (verb == "update") {
    update(textOf(command), toInt32(command.words[0]), toInt32(command.words[1]));
  } else if (verb == "requestTextEditUpdate") {
    bridge().requestTextEditUpdate();
    invariants_.engineRequestedTemporaryFocus();
  } else if (verb == "restoreKeyboard") {
    bridge().restoreKeyboard();
    invariants_.engineRestored();
  } else if (verb == "enableUpdates") {
    bridge().enableUpdates();
  } else if (verb == "disableUpdates") {
    bridge().disableUpdates();
  } else if (verb == "enableHardwareKeyboardUpdates") {
    bridge().enableHardwareKeyboardUpdates();
  } else if (verb == "disableHardwareKeyboardUpdates") {
    bridge().disableHardwareKeyboardUpdates();
  } else if (verb == "saveCredentials") {
    bridge().saveCredentials(utf16(textOf(command)));
  } else if (verb == "announce") {
    bridge().announce(utf16(textOf(command)));
  } else if (verb == "extendedCallbacks") {
    extendedCallbacks_ = true;
    // The delta callbacks include the others.
    if (!deltas_) {
      const nkb_ExtendedCallbacks callbacks = FakeEngine::extendedCallbacks();
      bridge().setExtendedCallbacks(&callbacks);
    }
  } else if (verb == "initialize") {
    // Unlike startDevice(), this leaves the new bridge's update pump and hardware-keyboard poll
    // stopped until the script enables them.
    initialize();
  } else if (verb == "deltas") {
    deltas_ = true;
    takeDeltas();
  }
}

void SessionPlayer::runUserAction(const Command& command) {
  const std::string& verb = command.verb;
  const std::u16string text = utf16(textOf(command));
  if (verb == "type") {
    invariants_.userEdits([&] { device().type(text); });
  } else if (verb == "paste") {
    invariants_.userEdits([&] { device().paste(text); });
  } else if (verb == "return") {
    invariants_.userEdits([&] { device().pressReturn(); });
  } else if (verb == "delete") {
    invariants_.userEdits([&] { device().pressDelete(); });
  } else if (verb == "select") {
    device().select(toInt32(command.words[0]), toInt32(command.words[1]));
    invariants_.userSelected();
  } else if (verb == "dismiss") {
    // A hardware keyboard leaves no soft keyboard with a dismiss key to press.
    if (!device().keyboard().hardwareKeyboardAttached()) device().dismissKeyboard();
  } else if (verb == "autofill") {
    autofill(command);
  }
}

void SessionPlayer::autofill(const Command& command) {
  const std::int64_t type = toInt32(command.words[0]);
  const auto contentType = nkb::textContentTypeForAutofillType(type);
  if (!contentType) return;
  std::string text = textOf(command);
  if (type == 2 || type == 3) {  // password, new password
    // Appended after textOf() has removed every mark, so a password holds exactly one, at its end,
    // and even an empty text gives a password that can be searched for.
    text += kPasswordMark;
    invariants_.passwordAutofilled(text);
  }
  invariants_.userEdits([&] { device().autofill(*contentType, utf16(text)); });
}

// --- The engine's side -------------------------------------------------------------------------

void SessionPlayer::startForm() {
  // A fresh form for each bridge the engine makes; one demo engine exists at a time. It does not
  // hand its own callbacks over: the recording engine takes them.
  form_.reset();
  // The old form is destroyed first, as assigning alone would build the second while the first
  // still lives.
  form_ = std::make_unique<nkb::demo::DemoEngine>(nullptr, nullptr);
  form_->listenToRequests(
      [this](const nkb::demo::DemoEngine::Request& request) { requested(request); });
}

// A field by name; any other word still picks one, so that mutated names stay useful.
std::size_t SessionPlayer::fieldNamed(const std::string& word) const {
  const auto& fields = form_->fields();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (word == fields[i].name) return i;
  }
  // The sum of the bytes picks the field: "ab" is 97 + 98 = 195, which with four fields gives
  // index 3, and an empty word gives the first field. The form must have at least one.
  std::size_t sum = 0;
  for (unsigned char c : word) sum += c;
  return sum % fields.size();
}

void SessionPlayer::requested(const nkb::demo::DemoEngine::Request& request) {
  using Kind = nkb::demo::DemoEngine::Request::Kind;
  const std::u16string text16 = utf16(request.text);
  switch (request.kind) {
    case Kind::Show:
      engine_.sent(text16);
      invariants_.engineShowed(text16, request.selectionStart, request.selectionEnd);
      break;
    case Kind::Update:
      engine_.sent(text16);
      invariants_.engineUpdated(text16, request.selectionStart, request.selectionEnd);
      break;
    case Kind::Hide:
      invariants_.engineHid();
      break;
  }
  commandGiven_ = true;
}

// Records the same facts as requested() does for the form's own shows. The selection is passed on
// unchecked and may lie outside the text.
void SessionPlayer::show(const std::string& text, std::int32_t start, std::int32_t end,
                         const std::string& configuration) {
  const std::u16string text16 = utf16(text);
  bridge().showKeyboard(text16, start, end, utf16(configuration));
  engine_.sent(text16);
  invariants_.engineShowed(text16, start, end);
  commandGiven_ = true;
}

void SessionPlayer::update(const std::string& text, std::int32_t start, std::int32_t end) {
  const std::u16string text16 = utf16(text);
  bridge().updateTextEdit(text16, start, end);
  engine_.sent(text16);
  invariants_.engineUpdated(text16, start, end);
  commandGiven_ = true;
}

void SessionPlayer::answerCallbacks() {
  // The form's answers may record more callbacks: they are answered in the same loop.
  for (; callbacksAnswered_ < engine_.calls().size(); ++callbacksAnswered_) {
    // A copy, because an answer can add to the recorded calls, and growing the list could leave a
    // reference into it dangling.
    const std::string call = engine_.calls()[callbacksAnswered_];
    answer(call);
  }
}

// Calls without a payload are compared whole, the others by prefix, as rfind with position 0 looks
// at the start only. "text:hi:2:2" becomes onTextEditUpdate("hi", 2, 2); a call that matches no
// branch is ignored.
void SessionPlayer::answer(const std::string& call) {
  auto& form = *form_;
  if (call == "show") {
    form.onKeyboardShow();
  } else if (call == "hide") {
    form.onKeyboardHide();
  } else if (call == "done") {
    form.onKeyboardDone();
  } else if (call == "next") {
    form.onKeyboardNext();
  } else if (call == "cancel") {
    form.onKeyboardCancel();
  } else if (call.rfind("text:", 0) == 0) {
    const auto edit = splitCall(call, 2);
    form.onTextEditUpdate(edit.text.c_str(), edit.numbers[0], edit.numbers[1]);
  } else if (call.rfind("autofill:", 0) == 0) {
    const auto autofill = splitCall(call, 1);
    form.onAutofillUpdate(autofill.text.c_str(), autofill.numbers[0]);
  } else if (call.rfind("selection:", 0) == 0) {
    const auto selection = splitCall(call, 2);
    form.onSelectionChanged(selection.numbers[0], selection.numbers[1]);
  } else if (call.rfind("composition:", 0) == 0) {
    const auto update = splitCall(call, 4);
    form.onCompositionUpdate(update.text.c_str(), update.numbers[0], update.numbers[1],
                             update.numbers[2], update.numbers[3]);
  } else if (call.rfind("special:", 0) == 0) {
    form.onKeyboardDelete(splitCall(call, 1).numbers[0]);
  } else if (call.rfind("height:", 0) == 0) {
    // The height is unsigned and 64 bits wide, so it is not read through splitCall(), which would
    // clamp it at 2147483647; 7 is the length of "height:".
    form.onKeyboardHeightChanged(std::strtoull(call.c_str() + 7, nullptr, 10));
  } else if (call.rfind("hardware:", 0) == 0) {
    form.onHardwareKeyboardChanged(call == "hardware:1");
  } else if (call.rfind("refused:", 0) == 0) {
    form.onEditRefused(splitCall(call, 1).numbers[0]);
  }
}

// The invariants follow the new callbacks before the form answers them, because the answers can
// issue requests that change what is expected next. Problems are collected last, so those found
// while answering count for the same step.
void SessionPlayer::afterStep() {
  invariants_.followCallbacks();
  invariants_.noteHideRequestTaken();
  answerCallbacks();
  failOnProblems();
}

void SessionPlayer::failOnProblems() {
  auto problems = invariants_.takeProblems();
  for (auto& problem : engine_.takeCopyProblems()) problems.push_back(std::move(problem));
  if (problems.empty()) return;
  for (const auto& problem : problems) {
    std::fprintf(stderr, "session invariant broken at step %zu: %s\n", steps_, problem.c_str());
  }
  std::abort();
}

}  // namespace fuzz_session
