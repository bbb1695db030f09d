#pragma once

#include <istream>
#include <ostream>
#include <string>

namespace nkb::demo {

// Plays a session script (see ScriptCommand.h) on a fresh phone, after the game's start-up
// (bridge created, update pump and hardware-keyboard poll running). Every callback is printed to
// `out` as one JSON line, and nothing else is; the system log ("log: ...") and notes go to
// `err`. Answers 0, or 2 after the first line that cannot be played, which `err` names as
// "<scriptName>:<line>: <why>".
int runScript(std::istream& script, const std::string& scriptName, std::ostream& out,
              std::ostream& err);

// runScript on a file; 2 when it cannot be read.
int runScriptFile(const std::string& path, std::ostream& out, std::ostream& err);

}  // namespace nkb::demo
