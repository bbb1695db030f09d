#pragma once

#include <string>
#include <vector>

namespace nkb::test {

// One case of tests/json/JsonReaderCases.json: its text as bytes, and the outcome expected of
// every JSON reader (JsonOutcome.h).
struct JsonReaderCase {
  std::string group;
  std::string text;
  std::string outcome;
};

// The table's cases; empty when the file cannot be read.
std::vector<JsonReaderCase> jsonReaderCases(const std::string& path);

}  // namespace nkb::test
