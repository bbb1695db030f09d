#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz_session {

// One line of a fuzzed session: a verb, its words, and for some verbs a trailing text. The verbs
// are those of the demo's session scripts (focus, type, advance...), so a demo script is a valid
// session, plus the engine's raw commands:
//   config JSON             the configuration of the next show (any text)
//   settings KT CV CL LT AC RK NEXT CORRECT SECURE EMOJI AF [RULES]   the same from the
//                           configuration's own keys: keyboardType, characterValidation,
//                           characterLimit, lineType, autocapitalizationType, returnKeyType, the
//                           four booleans (odd is true), autofillType and characterValidatorJSON
//   show START END TEXT     a show request with any selection
//   update START END TEXT   a text update with any selection
//   initialize              the engine creates the bridge again
//   deltas                  the engine takes its text edits as deltas from now on
//   extendedCallbacks       the engine sets its extended callbacks (kept when it initializes again)
//   quiet                   time passes beyond every time-out; the invariants are checked
//   device W H SCALE NATIVESCALE KEYBOARD BAR ANIMATION   a fresh device with that profile
// A text is the rest of the line, or a JSON string literal when it starts with a quote; it may
// hold any bytes but NUL.
struct Command {
  std::string verb;
  std::vector<std::string> words;
  std::string text;
};

// None for a blank line, a comment (#...) or an unknown verb; missing words read as empty.
std::optional<Command> parseLine(std::string_view line);

}  // namespace fuzz_session
