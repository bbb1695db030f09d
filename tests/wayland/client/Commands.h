#pragma once

#include <string_view>

// Carries out one line of standard input (README.md) and prints its answer. Answers false once
// the line asked the client to quit.
bool runCommand(std::string_view line);
