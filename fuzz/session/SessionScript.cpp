/*
 * Splits a line into a verb, words and text by the shape that kVerbs gives the verb. parseLine()
 * returns as many words as the table states, padding with empty ones, and SessionPlayer relies on
 * that when it indexes them without a check.
 */
#include "fuzz/session/SessionScript.h"

#include <algorithm>
#include <iterator>

#include <nlohmann/json.hpp>

namespace fuzz_session {
namespace {

struct VerbShape {
  const char* verb;
  int words;
  bool text;
};

// A verb missing here is dropped before it reaches SessionPlayer, and a count must cover the
// highest word index used there: 11 for "settings" is six numbers, four flags and autofillType.
constexpr VerbShape kVerbs[] = {
    // The engine.
    {"focus", 1, false},
    {"blur", 0, false},
    {"setText", 1, true},
    {"config", 0, true},
    {"settings", 11, true},
    {"show", 2, true},
    {"update", 2, true},
    {"requestTextEditUpdate", 0, false},
    {"restoreKeyboard", 0, false},
    {"enableUpdates", 0, false},
    {"disableUpdates", 0, false},
    {"enableHardwareKeyboardUpdates", 0, false},
    {"disableHardwareKeyboardUpdates", 0, false},
    {"saveCredentials", 0, true},
    {"announce", 0, true},
    {"initialize", 0, false},
    {"deltas", 0, false},
    {"extendedCallbacks", 0, false},
    // The user.
    {"type", 0, true},
    {"paste", 0, true},
    {"return", 0, false},
    {"delete", 0, false},
    {"select", 2, false},
    {"dismiss", 0, false},
    {"autofill", 1, true},
    {"hardwareKeyboard", 1, false},
    // The device and time.
    {"credentialStoreFails", 0, true},
    {"credentialStoreWorks", 0, false},
    {"advance", 1, false},
    {"quiet", 0, false},
    {"device", 7, false},
};

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

std::string_view nextWord(std::string_view& rest) {
  while (!rest.empty() && isSpace(rest.front())) rest.remove_prefix(1);
  const auto end = std::find_if(rest.begin(), rest.end(), isSpace);
  const std::string_view word(rest.data(), static_cast<std::size_t>(end - rest.begin()));
  rest.remove_prefix(word.size());
  return word;
}

std::string withoutNul(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
  return text;
}

std::string parseText(std::string_view rest) {
  // Just one separator goes, so further spaces belong to the text.
  if (!rest.empty() && isSpace(rest.front())) rest.remove_prefix(1);
  if (!rest.empty() && rest.front() == '"') {
    // A literal that is malformed or followed by more text parses to a discarded value, and the
    // rest of the line is then taken as it stands, quote included.
    const auto literal = nlohmann::json::parse(rest, nullptr, false);
    if (literal.is_string()) return withoutNul(literal.get<std::string>());
  }
  return withoutNul(std::string(rest));
}

}  // namespace

std::optional<Command> parseLine(std::string_view line) {
  std::string_view rest = line;
  const std::string_view verb = nextWord(rest);
  const auto* shape = std::find_if(std::begin(kVerbs), std::end(kVerbs),
                                   [&](const VerbShape& s) { return verb == s.verb; });
  if (shape == std::end(kVerbs)) return std::nullopt;
  Command command{std::string(verb), {}, {}};
  for (int i = 0; i < shape->words; ++i) command.words.emplace_back(nextWord(rest));
  if (shape->text) command.text = parseText(rest);
  return command;
}

}  // namespace fuzz_session
