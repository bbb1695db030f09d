#include "platform/json/NlohmannJsonReader.h"

#include <string>
#include <utility>
#include <vector>

namespace platform {
namespace {

// The parsed value, and a node number for each of its values that the walk has reached.
class NlohmannJsonDocument final : public nkb::JsonDocument {
 public:
  NlohmannJsonDocument(nlohmann::json value, const nkb::JsonReader& reader)
      : value_(std::move(value)), reader_(reader), nodes_{&value_} {}

  const nkb::JsonReader& reader() const override { return reader_; }

  Kind kind(std::int32_t node) const override {
    switch (at(node).type()) {
      case nlohmann::json::value_t::boolean:
        return Kind::Boolean;
      case nlohmann::json::value_t::number_integer:
      case nlohmann::json::value_t::number_unsigned:
      case nlohmann::json::value_t::number_float:
        return Kind::Number;
      case nlohmann::json::value_t::string:
        return Kind::String;
      case nlohmann::json::value_t::array:
        return Kind::Array;
      case nlohmann::json::value_t::object:
        return Kind::Object;
      default:
        return Kind::Null;
    }
  }

  bool boolean(std::int32_t node) const override {
    const auto& value = at(node);
    return value.is_boolean() && value.get<bool>();
  }

  double number(std::int32_t node) const override {
    const auto& value = at(node);
    if (!value.is_number()) return 0;
    const auto number = value.get<double>();
    // "-0.0" parses as -0 but "-0" as the integer 0; neither is a different value to the core.
    return number == 0 ? 0.0 : number;
  }

  std::string string(std::int32_t node) const override {
    const auto& value = at(node);
    return value.is_string() ? value.get<std::string>() : std::string();
  }

  std::int32_t size(std::int32_t node) const override {
    const auto& value = at(node);
    return value.is_array() ? static_cast<std::int32_t>(value.size()) : 0;
  }

  std::int32_t element(std::int32_t node, std::int32_t index) const override {
    const auto& value = at(node);
    if (!value.is_array() || index < 0 || static_cast<std::size_t>(index) >= value.size()) {
      return kNone;
    }
    return add(value[static_cast<std::size_t>(index)]);
  }

  std::optional<std::int32_t> member(std::int32_t node, std::string_view key) const override {
    const auto& value = at(node);
    if (!value.is_object()) return std::nullopt;
    const auto found = value.find(key);
    if (found == value.end()) return std::nullopt;
    return add(*found);
  }

  std::vector<std::string> memberNames(std::int32_t node) const override {
    std::vector<std::string> names;
    const auto& value = at(node);
    if (!value.is_object()) return names;
    for (const auto& [name, _] : value.items()) names.push_back(name);
    return names;
  }

 private:
  // What an unknown node number reads as: null.
  static constexpr std::int32_t kNone = -1;

  const nlohmann::json& at(std::int32_t node) const {
    static const nlohmann::json none;
    if (node < 0 || static_cast<std::size_t>(node) >= nodes_.size()) return none;
    return *nodes_[static_cast<std::size_t>(node)];
  }

  std::int32_t add(const nlohmann::json& value) const {
    nodes_.push_back(&value);
    return static_cast<std::int32_t>(nodes_.size() - 1);
  }

  nlohmann::json value_;
  const nkb::JsonReader& reader_;
  // The value never changes once parsed, so pointers into it stay valid.
  mutable std::vector<const nlohmann::json*> nodes_;
};

// Whether anything (a container, a key, a value) sits inside `limit` open arrays and objects: one
// pass over the text that skips strings. Exact for a valid text; an invalid one is refused by the
// parse anyway. (The parser's own callback could tell the depth too, but it scans a container's
// members each time one of them ends: quadratic in a long array of objects.)
bool nestsDeeper(std::string_view text, int limit) {
  int depth = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (c == ']' || c == '}') {
      --depth;
    } else if (c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == ',' || c == ':') {
      // white space and separators
    } else if (depth >= limit) {
      return true;
    } else if (c == '[' || c == '{') {
      ++depth;
    } else if (c == '"') {  // a string: to its closing quote
      for (++at; at < text.size() && text[at] != '"'; ++at) {
        if (text[at] == '\\') ++at;
      }
    }
  }
  return false;
}

}  // namespace

std::unique_ptr<nkb::JsonDocument> NlohmannJsonReader::parse(std::string_view utf8) const {
  // JSON never holds a raw NUL; the parser would take one for the end of the text and ignore
  // whatever follows it.
  if (utf8.find('\0') != std::string_view::npos) return nullptr;
  // Nothing that deep is ever built: the text is refused before the parse.
  if (nestsDeeper(utf8, nkb::kMaxJsonDepth)) return nullptr;
  nlohmann::json parsed = nlohmann::json::parse(utf8.begin(), utf8.end(), /*cb=*/nullptr,
                                                /*allow_exceptions=*/false);
  if (parsed.is_discarded()) return nullptr;
  return wrap(std::move(parsed));
}

std::unique_ptr<nkb::JsonDocument> NlohmannJsonReader::wrap(nlohmann::json value) const {
  return std::make_unique<NlohmannJsonDocument>(std::move(value), *this);
}

}  // namespace platform
