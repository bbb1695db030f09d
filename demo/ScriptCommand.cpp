/*
 * Turns one line of a session script into a checked command. The first word is looked up in a
 * table of verbs, which says how many words must follow and whether the rest of the line is a
 * text. The same table yields the help lines, so syntax and help are kept in one place. What the
 * words mean, such as a number or a field name, is not checked here.
 */
#include "demo/ScriptCommand.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace nkb::demo {
namespace {

// The number of words is exact. With text set, the rest of the line is taken as the text;
// otherwise anything left over is an error.
struct VerbShape {
  const char* verb;
  int words;
  bool text;
  const char* usage;
};

// Engine commands, user actions, time and device.
constexpr VerbShape kVerbs[] = {
    {"focus", 1, false, "focus FIELD            the game focuses a field: a show request"},
    {"blur", 0, false, "blur                   the game leaves the form: a hide request"},
    {"setText", 1, true, "setText FIELD TEXT     the game writes a field's text itself"},
    {"requestTextEditUpdate", 0, false, "requestTextEditUpdate"},
    {"restoreKeyboard", 0, false, "restoreKeyboard"},
    {"enableUpdates", 0, false, "enableUpdates"},
    {"disableUpdates", 0, false, "disableUpdates"},
    {"enableHardwareKeyboardUpdates", 0, false, "enableHardwareKeyboardUpdates"},
    {"disableHardwareKeyboardUpdates", 0, false, "disableHardwareKeyboardUpdates"},
    {"saveCredentials", 0, true, "saveCredentials DOMAIN"},
    {"type", 0, true, "type TEXT              the user types, one key per character"},
    {"paste", 0, true, "paste TEXT             the user pastes"},
    {"return", 0, false, "return                 the user presses Return"},
    {"delete", 0, false, "delete                 the user presses the delete key"},
    {"select", 2, false, "select START END       the user selects (UTF-16 positions)"},
    {"dismiss", 0, false, "dismiss                the user sends the keyboard away"},
    {"compose", 0, true, "compose TEXT           the input method marks TEXT (caret at its end)"},
    {"commit", 0, false, "commit                 the input method commits its marked text"},
    {"extendedCallbacks", 0, false,
     "extendedCallbacks      the game takes composition updates, refused edits and selection moves "
     "too"},
    {"autofill", 1, true, "autofill TYPE TEXT     autofill fills the input of that type"},
    {"hardwareKeyboard", 1, false, "hardwareKeyboard on|off"},
    {"credentialStoreFails", 0, true, "credentialStoreFails MESSAGE"},
    {"credentialStoreWorks", 0, false, "credentialStoreWorks"},
    {"advance", 1, false, "advance SECONDS        time passes; the due work runs"},
    {"device", 0, true, "device phone|tablet|PROFILE-JSON   a fresh device and engine"},
};

// The match is exact, including case. The pointer leads into the static table and stays valid; an
// unknown verb gives null.
const VerbShape* findVerb(std::string_view verb) {
  const auto* found = std::find_if(std::begin(kVerbs), std::end(kVerbs),
                                   [&](const VerbShape& shape) { return verb == shape.verb; });
  return found == std::end(kVerbs) ? nullptr : found;
}

// The carriage return counts, so a script with Windows line ends parses the same.
bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view trimLeft(std::string_view text) {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view trimRight(std::string_view text) {
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

// The next word of `rest`, which moves past it.
std::string_view nextWord(std::string_view& rest) {
  // At the end of the line the word comes out empty, which the caller takes as missing. The word
  // is a view into the line and must be copied to outlive it.
  rest = trimLeft(rest);
  const auto end = std::find_if(rest.begin(), rest.end(), isSpace);
  const std::string_view word(rest.data(), static_cast<std::size_t>(end - rest.begin()));
  rest.remove_prefix(word.size());
  return word;
}

std::string parseText(std::string_view rest) {
  rest = trimRight(trimLeft(rest));
  // Only a quote at the very start selects JSON: say "hi" keeps its quotes as they are.
  if (rest.empty() || rest.front() != '"') return std::string(rest);
  const auto literal = nlohmann::json::parse(rest, nullptr, false);
  // Malformed JSON parses to a discarded value, which is no string. Anything after the closing
  // quote, as in "a" b, ends up here too.
  if (!literal.is_string())
    throw ScriptError("the text is not a valid JSON string: " + std::string(rest));
  return literal.get<std::string>();
}

}  // namespace

std::optional<ScriptCommand> parseScriptLine(std::string_view line) {
  std::string_view rest = line;
  const std::string_view verb = nextWord(rest);
  // Just the first word decides, so an indented # starts a comment, while a # later in the line
  // belongs to the words or the text.
  if (verb.empty() || verb.front() == '#') return std::nullopt;
  const VerbShape* shape = findVerb(verb);
  if (shape == nullptr) throw ScriptError("unknown command '" + std::string(verb) + "'");

  ScriptCommand command{std::string(verb), {}, {}};
  for (int i = 0; i < shape->words; ++i) {
    const std::string_view word = nextWord(rest);
    // "select 0" runs out at its second word and answers with the usage.
    if (word.empty()) throw ScriptError(std::string("usage: ") + shape->usage);
    command.words.emplace_back(word);
  }
  if (shape->text) {
    // An empty text is accepted: "type" alone gives an empty string.
    command.text = parseText(rest);
  } else if (!trimLeft(rest).empty()) {
    throw ScriptError(std::string("usage: ") + shape->usage);
  }
  return command;
}

const std::vector<std::string>& scriptVerbUsage() {
  // Built once on the first call, so the returned reference stays valid.
  static const std::vector<std::string> usage = [] {
    std::vector<std::string> lines;
    for (const auto& shape : kVerbs) lines.emplace_back(shape.usage);
    return lines;
  }();
  return usage;
}

}  // namespace nkb::demo
