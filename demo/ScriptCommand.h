#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace nkb::demo {

// A line of a session script that cannot be played; the message says why.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One line of a session script: a verb, its words, and for some verbs a trailing text, e.g.
//   focus age            setText name Ann           type 12a
//   select 0 2           autofill 1 player1         advance 0.5
// A text is the rest of the line with trailing white space removed, or a JSON string literal
// ("a \"quoted\" text\n") to keep spaces at its ends or to write escapes.
struct ScriptCommand {
  std::string verb;
  std::vector<std::string> words;
  std::string text;
};

// None for a blank line or a comment (# ...). Throws ScriptError for an unknown verb, a wrong
// number of words, or a malformed JSON string.
std::optional<ScriptCommand> parseScriptLine(std::string_view line);

// The verbs with their arguments, one per line, for --help and error messages.
const std::vector<std::string>& scriptVerbUsage();

}  // namespace nkb::demo
