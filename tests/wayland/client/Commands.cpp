/*
 * Turns one line of input into a call on the bridge and prints the outcome as JSON. The first word
 * picks an entry from a table, and the rest of the line, if there is one, must parse as a JSON
 * object that is passed to that entry. Bad input is answered with an error event and the client
 * carries on; "quit" alone ends it.
 */
#include "Commands.h"

#include <nkb/nkb.h>
#include <nkb/nkb_wayland.h>

#include <functional>
#include <map>
#include <string>

#include "Output.h"
#include "RecordingEngine.h"

namespace {

using Json = nlohmann::json;

// A key that is absent or holds another type reads as empty text, so a test may leave out what it
// does not care about.
std::string text(const Json& arguments, const char* key) {
  const auto found = arguments.find(key);
  return found != arguments.end() && found->is_string() ? found->get<std::string>() : "";
}

// Falls back to 0 in the same way; a fraction such as 1.5 is not an integer and also gives 0.
int32_t position(const Json& arguments, const char* key) {
  const auto found = arguments.find(key);
  return found != arguments.end() && found->is_number_integer() ? found->get<int32_t>() : 0;
}

void show(const Json& arguments) {
  const auto found = arguments.find("configuration");
  // The bridge takes the configuration as JSON text, so the nested object is serialised again;
  // without one it gets an empty object.
  const std::string configuration =
      found != arguments.end() && found->is_object() ? found->dump() : "{}";
  nkb_showKeyboard(text(arguments, "text").c_str(), position(arguments, "selectionStart"),
                   position(arguments, "selectionEnd"), configuration.c_str());
}

void update(const Json& arguments) {
  nkb_updateTextEdit(text(arguments, "text").c_str(), position(arguments, "selectionStart"),
                     position(arguments, "selectionEnd"));
}

void state(const Json&) {
  char* snapshot = nkb_wayland_snapshot();
  // Parsing without exceptions keeps a malformed snapshot from ending the client. The snapshot is
  // released only after parsing has copied what it needs.
  Json device = Json::parse(snapshot ? snapshot : "null", nullptr, false);
  nkb_freeString(snapshot);
  emit({{"event", "state"}, {"device", device}});
}

// A command whose own event is its answer, such as "state", sets acknowledged to false so that no
// ack follows.
struct Command {
  bool takesArguments;
  std::function<void(const Json&)> run;
  bool acknowledged = true;
};

// The transparent comparator lets a string_view be looked up without building a string first.
const std::map<std::string, Command, std::less<>>& commands() {
  static const std::map<std::string, Command, std::less<>> table = {
      {"show", {true, show}},
      {"update", {true, update}},
      {"hide", {false, [](const Json&) { nkb_hideKeyboard(); }}},
      {"request", {false, [](const Json&) { nkb_requestTextEditUpdate(); }}},
      {"restore", {false, [](const Json&) { nkb_restoreKeyboard(); }}},
      {"extended", {false, [](const Json&) { enableExtendedCallbacks(); }}},
      {"saveCredentials",
       {true,
        [](const Json& arguments) { nkb_saveCredentials(text(arguments, "domain").c_str()); }}},
      {"state", {false, state, false}},
  };
  return table;
}

void error(std::string_view word, const std::string& message) {
  emit({{"event", "error"}, {"command", std::string(word)}, {"message", message}});
}

}  // namespace

bool runCommand(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
  if (line.empty()) return true;
  const std::size_t space = line.find(' ');
  // Without a space, find gives npos and substr takes the whole line: "hide" is all word and no
  // arguments.
  const std::string_view word = line.substr(0, space);
  const std::string_view rest = space == std::string_view::npos ? "" : line.substr(space + 1);
  if (word == "quit") return false;

  const auto found = commands().find(word);
  if (found == commands().end()) {
    error(word, "unknown command");
    return true;
  }
  const Command& command = found->second;
  Json arguments = Json::object();
  if (!rest.empty()) {
    arguments = Json::parse(rest, nullptr, false);
    if (!arguments.is_object()) {
      error(word, "the arguments are not one JSON object");
      return true;
    }
  } else if (command.takesArguments) {
    error(word, "a JSON object is expected");
    return true;
  }
  // The ack is printed after the call returns, so callbacks fired during the call appear before
  // it.
  command.run(arguments);
  if (command.acknowledged) emit({{"event", "ack"}, {"command", std::string(word)}});
  return true;
}
