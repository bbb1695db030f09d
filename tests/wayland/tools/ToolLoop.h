// The event loop shared by the Wayland test tools: the compositor's events and the commands a
// test writes on standard input, one line each, handled in the order they come.
#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

struct wl_display;

namespace nkb::wayland_tools {

// Runs until standard input ends or the connection to the compositor breaks; each complete line
// goes to onLine. Returns the process's exit status: 0 at the end of input, 1 on a broken
// connection (with a line on standard error).
int runToolLoop(wl_display* display, const std::function<void(const std::string& line)>& onLine);

// Prints one JSON object as a line on standard output, flushed at once: the test reads it as
// the tool's answer.
void printLine(const nlohmann::json& line);

}  // namespace nkb::wayland_tools
