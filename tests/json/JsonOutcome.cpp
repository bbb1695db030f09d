/*
 * Parses a text with the given reader and walks the resulting document recursively, appending to
 * one shared string, so readers can be compared by string equality. Faults met during the walk are
 * written into that string as parenthesised remarks; these are not JSON, so they cannot match a
 * plain expected value.
 */
#include "tests/json/JsonOutcome.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace nkb::test {
namespace {

using Kind = nkb::JsonDocument::Kind;

// Names an object answers for in a JavaScript page without holding them: a reader that finds
// one that the object's own keys do not name reads inherited properties.
constexpr std::string_view kInheritedNames[] = {"constructor", "toString", "__proto__",
                                                "hasOwnProperty", "valueOf"};

// Tries one significant digit, then two, up to 17, which suffice for a finite double. 15 first
// prints as 2e+01, which reads back as 20, then as 15. 100 stays 1e+02, so expected outcomes need
// that spelling.
std::string number(double value) {
  char text[32];
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  return text;
}

std::string quoted(const std::string& utf8) {
  std::string out = "\"";
  for (const char c : utf8) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

void describe(const nkb::JsonValue& value, std::string& out) {
  switch (value.kind()) {
    case Kind::Null:
      out += "null";
      return;
    case Kind::Boolean:
      out += value.boolean() ? "true" : "false";
      return;
    case Kind::Number:
      out += number(value.number());
      return;
    case Kind::String:
      out += quoted(value.string());
      return;
    case Kind::Array:
      out += '[';
      for (std::int32_t i = 0; i < value.size(); ++i) {
        if (i > 0) out += ',';
        describe(value[i], out);
      }
      out += ']';
      return;
    case Kind::Object: {
      std::vector<std::string> names = value.memberNames();
      // Sorting removes the reader's own key order from the outcome.
      std::sort(names.begin(), names.end());
      out += '{';
      for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += ',';
        out += quoted(names[i]) + ':';
        const auto member = value.member(names[i]);
        if (member) {
          describe(*member, out);
        } else {
          out += "(a listed key that is not found)";
        }
      }
      out += '}';
      for (const std::string_view name : kInheritedNames) {
        // A name the object really holds is skipped, since finding it is then correct.
        if (std::find(names.begin(), names.end(), name) == names.end() && value.member(name)) {
          out += "(answers for " + std::string(name) + ")";
        }
      }
      return;
    }
  }
  out += "(an unknown kind)";
}

}  // namespace

std::string jsonOutcome(const nkb::JsonReader& reader, std::string_view text) {
  const auto document = reader.parse(text);
  if (!document) return "refused";
  std::string out;
  describe(nkb::JsonValue(*document), out);
  return out;
}

}  // namespace nkb::test
