#include "fuzz/session/SessionPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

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

// The demo's form: names, and configurations from the engine's real keys and codes.
struct FormField {
  const char* name;
  const char* configuration;
  bool hasNext;
};
const FormField kForm[] = {
    {"name", R"({"characterValidation":4,"autocapitalizationType":2,"hasNext":true})", true},
    {"age", R"({"characterValidation":1,"characterLimit":3,"keyboardType":4,"hasNext":true})",
     true},
    {"price", R"({"characterValidation":2,"keyboardType":2,"hasNext":true})", true},
    {"email", R"({"characterValidation":5,"keyboardType":6,"hasNext":true})", true},
    {"server", R"({"characterValidation":6,"keyboardType":7,"hasNext":true})", true},
    {"username", R"({"autofillType":1,"hasNext":true})", true},
    {"password", R"({"autofillType":2,"secure":true,"hasNext":true})", true},
    {"code",
     R"({"autofillType":4,"keyboardType":4,"characterValidation":1,"characterLimit":6,"hasNext":true})",
     true},
    {"notes",
     R"({"lineType":2,"characterValidation":7,"emojisAllowed":true,"autocorrection":true,"autocapitalizationType":3})",
     false},
    {"plate",
     R"({"characterValidation":8,"characterLimit":10,"autocapitalizationType":1,"characterValidatorJSON":"{\"rules\":[{\"conditions\":[{\"conditionOperator\":5,\"conditionIntValue1\":97,\"conditionIntValue2\":122}],\"action\":2},{\"conditions\":[{\"conditionOperator\":5,\"conditionIntValue1\":65,\"conditionIntValue2\":90}],\"action\":0},{\"conditions\":[{\"conditionOperator\":5,\"conditionIntValue1\":48,\"conditionIntValue2\":57}],\"action\":0},{\"conditions\":[{\"conditionOperator\":0,\"conditionIntValue1\":45},{\"conditionOperator\":15,\"conditionIntValue2\":1}],\"action\":0}],\"otherCharacterAction\":1}"})",
     false},
};
static_assert(std::size(kForm) == 10);

// A field by name; any other word still picks one, so that mutated names stay useful.
std::size_t fieldNamed(const std::string& word) {
  for (std::size_t i = 0; i < std::size(kForm); ++i) {
    if (word == kForm[i].name) return i;
  }
  std::size_t sum = 0;
  for (unsigned char c : word) sum += c;
  return sum % std::size(kForm);
}

std::int32_t toInt32(const std::string& word) {
  const long long value = std::strtoll(word.c_str(), nullptr, 10);
  return static_cast<std::int32_t>(std::clamp<long long>(value, std::numeric_limits<int32_t>::min(),
                                                         std::numeric_limits<int32_t>::max()));
}

// A number within [low, high]; anything else keeps `fallback`.
double toNumber(const std::string& word, double low, double high, double fallback) {
  char* end = nullptr;
  const double value = std::strtod(word.c_str(), &end);
  if (end == word.c_str() || !std::isfinite(value) || value < low || value > high) {
    return fallback;
  }
  return value;
}

std::string withoutPasswordMark(std::string text) {
  for (auto at = text.find(kPasswordMark); at != std::string::npos; at = text.find(kPasswordMark)) {
    text.erase(at, kPasswordMark.size());
  }
  return text;
}

// The command's text as the engine or the user gives it: cut to length, never marked.
std::string textOf(const Command& command) {
  return withoutPasswordMark(command.text.substr(0, kLongestText));
}

std::u16string utf16(const std::string& text) {
  return nkb::fromUnityString(text.c_str());
}

std::int32_t utf16Length(const std::string& text) {
  return static_cast<std::int32_t>(utf16(text).size());
}

// A configuration from the engine's own keys, with any values.
std::string configurationFrom(const Command& command) {
  const char* const numbers[] = {"keyboardType", "characterValidation",    "characterLimit",
                                 "lineType",     "autocapitalizationType", "returnKeyType"};
  const char* const flags[] = {"hasNext", "autocorrection", "secure", "emojisAllowed"};
  nlohmann::json configuration;
  std::size_t word = 0;
  for (const char* key : numbers) configuration[key] = toInt32(command.words[word++]);
  for (const char* key : flags) configuration[key] = toInt32(command.words[word++]) % 2 != 0;
  configuration["autofillType"] = toInt32(command.words[word]);
  if (!command.text.empty()) configuration["characterValidatorJSON"] = textOf(command);
  return configuration.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A profile within what the simulated device accepts: positive sizes and scales, non-negative
// keyboard heights, animations inside a quiet interval.
platform::sim::DeviceProfile profileFrom(const std::vector<std::string>& words) {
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

}  // namespace

SessionPlayer::SessionPlayer() {
  Command phone{"device", {"phone", "", "", "", "", "", ""}, ""};
  startDevice(phone);
}

NKBNativeKeyboard& SessionPlayer::bridge() const {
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
  fieldTexts_ = {};
  nextConfiguration_ = "{}";
  extendedCallbacks_ = false;
  initialize();
  // As a game starts: both chains running.
  bridge().enableUpdates();
  bridge().enableHardwareKeyboardUpdates();
}

void SessionPlayer::initialize() {
  invariants_.begin();
  callbacksAnswered_ = engine_.calls().size();
  focused_.reset();
  editing_.reset();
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
    focus(fieldNamed(command.words[0]));
  } else if (verb == "blur") {
    blur();
  } else if (verb == "setText") {
    const std::size_t field = fieldNamed(command.words[0]);
    fieldTexts_[field] = textOf(command);
    const auto end = utf16Length(fieldTexts_[field]);
    if (editing_ == field) update(fieldTexts_[field], end, end);
  } else if (verb == "settings") {
    nextConfiguration_ = configurationFrom(command);
  } else if (verb == "config") {
    nextConfiguration_ = textOf(command);
  } else if (verb == "show") {
    focused_.reset();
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
  } else if (verb == "extendedCallbacks") {
    extendedCallbacks_ = true;
    // The delta callbacks include the others.
    if (!deltas_) {
      const nkb_ExtendedCallbacks callbacks = FakeEngine::extendedCallbacks();
      bridge().setExtendedCallbacks(&callbacks);
    }
  } else if (verb == "initialize") {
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
    text += kPasswordMark;
    invariants_.passwordAutofilled(text);
  }
  invariants_.userEdits([&] { device().autofill(*contentType, utf16(text)); });
}

// --- The form -----------------------------------------------------------------------------------

void SessionPlayer::focus(std::size_t field) {
  focused_ = field;
  const std::string& text = fieldTexts_[field];
  const auto end = utf16Length(text);
  show(text, end, end, kForm[field].configuration);
}

void SessionPlayer::blur() {
  focused_.reset();
  bridge().hideKeyboard();
  invariants_.engineHid();
  commandGiven_ = true;
}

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
  const auto& calls = engine_.calls();
  for (; callbacksAnswered_ < calls.size(); ++callbacksAnswered_) {
    const std::string call = calls[callbacksAnswered_];
    if (call == "show") {
      editing_ = focused_;
    } else if (call == "hide") {
      editing_.reset();
    } else if (call == "cancel") {
      editing_.reset();
      blur();
    } else if (call == "done") {
      if (editing_ && kForm[*editing_].hasNext) {
        focus((*editing_ + 1) % kFieldCount);
      } else {
        blur();
      }
    } else if (call == "next") {
      focus(focused_ ? (*focused_ + 1) % kFieldCount : 0);
    } else if (call.rfind("text:", 0) == 0 && focused_) {
      // "text:<text>:<start>:<end>"
      const auto selectionAt = call.rfind(':', call.rfind(':') - 1);
      fieldTexts_[*focused_] = call.substr(5, selectionAt - 5);
    }
  }
}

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
