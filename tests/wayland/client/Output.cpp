/*
 * Prints a JSON value as one compact line, substituting invalid UTF-8 instead of throwing.
 */
#include "Output.h"

#include <cstdio>
#include <string>

void emit(const nlohmann::json& line) {
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::fputs(text.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}
