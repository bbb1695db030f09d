/*
 * Plays a session script line by line against one engine on the simulated device. Each parsed
 * command goes through Player::play(), which calls the engine, the bridge or the simulated user.
 * Callback records go to `out` as one JSON object a line, while log lines, notes and errors go to
 * `err`. An action without a focused input only leaves a note, but a ScriptError ends the run with
 * 2. Time moves by the advance command, not by a real clock.
 */
#include "demo/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "demo/InputMethod.h"
#include "demo/ScriptCommand.h"
#include "demo/engine/DemoEngine.h"
#include "nkb/nkb.h"
#include "nkb/nkb_sim.h"

namespace nkb::demo {
namespace {

std::int32_t parseInt(const std::string& word) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The whole word must be used, so "12a" fails. Parsing into 64 bits lets 2147483648 be read and
  // then refused by the range test.
  if (error != std::errc() || end != word.data() + word.size() || value < INT32_MIN ||
      value > INT32_MAX) {
    throw ScriptError("not a 32-bit integer: " + word);
  }
  return static_cast<std::int32_t>(value);
}

double parseSeconds(const std::string& word) {
  char* end = nullptr;
  const double seconds = std::strtod(word.c_str(), &end);
  // An empty word needs its own test, because strtod then stops at the terminator just as it does
  // after a full number. "inf" and "nan" parse but are refused as not finite.
  if (word.empty() || *end != '\0' || !std::isfinite(seconds) || seconds < 0) {
    throw ScriptError("not a number of seconds: " + word);
  }
  return seconds;
}

bool parseOnOff(const std::string& word) {
  if (word == "on") return true;
  if (word == "off") return false;
  throw ScriptError("expected on or off, not " + word);
}

// The two short names become a profile object, "tablet" giving {"device":"tablet"}; other text
// passes unchanged as the profile's JSON.
std::string profileFor(const std::string& text) {
  if (text == "phone" || text == "tablet") return nlohmann::json{{"device", text}}.dump();
  return text;
}

// Plays the commands on one engine.
class Player {
 public:
  // Both streams are held by reference and must outlive the player.
  Player(std::ostream& out, std::ostream& err)
      : err_(err),
        engine_(
            [&out](const nlohmann::ordered_json& record) {
              // Compact output keeps one record to a line, and the replace handler turns invalid
              // UTF-8 into replacement characters where dump() would otherwise throw.
              out << record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
            },
            nkb_sim_uptime) {
    start(nullptr);
  }

  // Runs one command; a user action that finds no focused input is noted, not an error.
  void play(const ScriptCommand& command) {
    if (!run(command)) note(command.verb + ": no input has the focus");
    // Forwarded after each command, so log lines appear before the output of the next one.
    forwardLog();
  }

  void setLine(const std::string& location) { location_ = location; }
  void forwardLog() {
    char* log = nkb_sim_takeLog();
    if (log == nullptr) return;
    for (const auto& line : nlohmann::json::parse(log, nullptr, false)) {
      if (line.is_string()) err_ << "log: " << line.get<std::string>() << '\n';
    }
    nkb_freeString(log);
  }

 private:
  // False means only that no input had the focus. The words are indexed unchecked, because
  // parseScriptLine() has already refused a wrong number of them.
  bool run(const ScriptCommand& c) {
    const std::string& v = c.verb;
    const char* text = c.text.c_str();
    if (v == "focus") {
      engine_.focus(field(c.words[0]));
    } else if (v == "blur") {
      engine_.blur();
    } else if (v == "setText") {
      engine_.setText(field(c.words[0]), c.text);
    } else if (v == "requestTextEditUpdate") {
      nkb_requestTextEditUpdate();
    } else if (v == "restoreKeyboard") {
      nkb_restoreKeyboard();
    } else if (v == "enableUpdates") {
      nkb_enableUpdates();
    } else if (v == "disableUpdates") {
      nkb_disableUpdates();
    } else if (v == "enableHardwareKeyboardUpdates") {
      nkb_enableHardwareKeyboardUpdates();
    } else if (v == "disableHardwareKeyboardUpdates") {
      nkb_disableHardwareKeyboardUpdates();
    } else if (v == "saveCredentials") {
      nkb_saveCredentials(text);
    } else if (v == "type") {
      return nkb_sim_type(text);
    } else if (v == "paste") {
      return nkb_sim_paste(text);
    } else if (v == "return") {
      return nkb_sim_pressReturn();
    } else if (v == "delete") {
      return nkb_sim_pressDelete();
    } else if (v == "select") {
      return nkb_sim_select(parseInt(c.words[0]), parseInt(c.words[1]));
    } else if (v == "dismiss") {
      return nkb_sim_dismissKeyboard();
    } else if (v == "compose") {
      const std::int32_t end = utf16Length(c.text);
      // Asked first because the marking call's result is not used here; without this test the
      // missing focus would go unnoted.
      if (!hasFocusedInput()) return false;
      nkb_sim_setMarkedText(text, end, end);
    } else if (v == "commit") {
      if (!hasFocusedInput()) return false;
      nkb_sim_unmarkText();
    } else if (v == "extendedCallbacks") {
      engine_.useExtendedCallbacks();
    } else if (v == "autofill") {
      // Writes its own note and still answers true, since play()'s message about focus would give
      // the wrong reason.
      if (!nkb_sim_autofill(parseInt(c.words[0]), text)) {
        note("autofill: no input serves type " + c.words[0]);
      }
    } else if (v == "hardwareKeyboard") {
      nkb_sim_setHardwareKeyboard(parseOnOff(c.words[0]));
    } else if (v == "credentialStoreFails") {
      nkb_sim_setCredentialStoreFailure(text);
    } else if (v == "credentialStoreWorks") {
      nkb_sim_setCredentialStoreFailure(nullptr);
    } else if (v == "advance") {
      nkb_sim_advance(parseSeconds(c.words[0]));
    } else if (v == "device") {
      if (!start(profileFor(c.text).c_str())) {
        // The exception skips the forwarding in play(), so the log is written here, ahead of the
        // error message.
        forwardLog();
        throw ScriptError("the device profile was refused");
      }
    }
    return true;
  }

  // A fresh simulated device (profileJSON as nkb_sim_reset takes it) and the engine started on
  // it. False when the profile was refused (the default phone is used).
  bool start(const char* profileJSON) {
    const bool accepted = nkb_sim_reset(profileJSON);
    engine_.start();
    return accepted;
  }

  std::size_t field(const std::string& name) const {
    const auto& fields = engine_.fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (fields[i].name == name) return i;
    }
    // Lists the known names in the error, so a mistyped field can be corrected from the message
    // alone.
    std::string known;
    for (const auto& f : fields) known += " " + f.name;
    throw ScriptError("no field named '" + name + "'; the fields are:" + known);
  }

  void note(const std::string& text) { err_ << location_ << ": note: " << text << '\n'; }

  std::ostream& err_;
  DemoEngine engine_;
  std::string location_;
};

}  // namespace

int runScript(std::istream& script, const std::string& scriptName, std::ostream& out,
              std::ostream& err) {
  Player player(out, err);
  // The constructor has already started a device and the engine; this writes their log before the
  // first line is played.
  player.forwardLog();
  std::string line;
  // Blank lines and comments are counted too, so a location such as "demo.txt:3" matches the line
  // in an editor.
  for (int number = 1; std::getline(script, line); ++number) {
    const std::string location = scriptName + ":" + std::to_string(number);
    player.setLine(location);
    try {
      if (auto command = parseScriptLine(line)) player.play(*command);
    } catch (const ScriptError& error) {
      // Flushed before the error is written, so the records of the earlier commands come first
      // when both streams share a terminal.
      out.flush();
      err << location << ": " << error.what() << '\n';
      return 2;
    }
  }
  out.flush();
  return 0;
}

int runScriptFile(const std::string& path, std::ostream& out, std::ostream& err) {
  std::ifstream script(path);
  if (!script) {
    err << path << ": cannot be read\n";
    return 2;
  }
  return runScript(script, path, out, err);
}

}  // namespace nkb::demo
