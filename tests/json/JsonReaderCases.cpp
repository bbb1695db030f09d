/*
 * Loads the table of reader cases from a JSON file, building each input text in one of three ways:
 * from hex bytes, from a nesting recipe, or from a plain string. A file that does not parse to an
 * object with "cases" gives an empty list instead of an exception.
 */
#include "tests/json/JsonReaderCases.h"

#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

namespace nkb::test {
namespace {

// Two digits make one byte, so 7b7d gives {}; an odd last digit is dropped.
std::string bytesOf(const std::string& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  }
  return bytes;
}

std::string repeated(const std::string& piece, int times) {
  std::string out;
  out.reserve(piece.size() * static_cast<std::size_t>(times));
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

}  // namespace

std::vector<JsonReaderCase> jsonReaderCases(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const auto table = nlohmann::json::parse(std::istreambuf_iterator<char>(file),
                                           std::istreambuf_iterator<char>(), nullptr, false);
  std::vector<JsonReaderCase> cases;
  if (!table.is_object() || !table.contains("cases")) return cases;
  for (const auto& entry : table["cases"]) {
    JsonReaderCase c{entry.value("group", ""), "", entry.value("outcome", "")};
    if (entry.contains("hex")) {
      c.text = bytesOf(entry["hex"].get<std::string>());
    } else if (entry.contains("nest")) {
      const auto& nest = entry["nest"];
      const int depth = nest["depth"].get<int>();
      c.text = repeated(nest["open"].get<std::string>(), depth) + nest["inner"].get<std::string>() +
               repeated(nest["close"].get<std::string>(), depth);
    } else {
      // Entries without "hex" or "nest" must have "text": a const lookup cannot add a missing key.
      c.text = entry["text"].get<std::string>();
    }
    // Runs after the text is built, because "=" expects the input back unchanged.
    if (c.outcome == "=") c.outcome = c.text;
    cases.push_back(std::move(c));
  }
  return cases;
}

}  // namespace nkb::test
