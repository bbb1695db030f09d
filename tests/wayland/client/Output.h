#pragma once

#include <nlohmann/json.hpp>

// The client's standard output: one JSON object a line, flushed at once, so that a test reading
// the pipe sees each line as it happens.
void emit(const nlohmann::json& line);
