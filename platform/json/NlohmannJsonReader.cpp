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

}  // namespace

std::unique_ptr<nkb::JsonDocument> NlohmannJsonReader::parse(std::string_view utf8) const {
  // JSON never holds a raw NUL; the parser would take one for the end of the text and ignore
  // whatever follows it.
  if (utf8.find('\0') != std::string_view::npos) return nullptr;
  // The callback refuses anything below the depth limit, so nothing that deep is ever built;
  // the parse still runs to the end and reports syntax errors as usual.
  bool tooDeep = false;
  const nlohmann::json::parser_callback_t refuseDeep =
      [&tooDeep](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        if (depth < nkb::kMaxJsonDepth) return true;
        tooDeep = true;
        return false;
      };
  nlohmann::json parsed =
      nlohmann::json::parse(utf8.begin(), utf8.end(), refuseDeep, /*allow_exceptions=*/false);
  if (tooDeep || parsed.is_discarded()) return nullptr;
  return wrap(std::move(parsed));
}

std::unique_ptr<nkb::JsonDocument> NlohmannJsonReader::wrap(nlohmann::json value) const {
  return std::make_unique<NlohmannJsonDocument>(std::move(value), *this);
}

}  // namespace platform
