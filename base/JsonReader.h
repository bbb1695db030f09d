#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// JSON texts as a device reads them and the core walks them: the reader (a DeviceTable entry,
// implemented in platform/) and the parsed document (walked by keyboard/json/ and the
// configuration and rule-set readers). Both sides use it, so it sits below both; header-only, so
// that code which only walks documents needs nothing linked in.
namespace nkb {

// Deeper than any configuration or rule set: a value, key or container inside this many arrays
// and objects makes the text refused rather than built.
inline constexpr int kMaxJsonDepth = 512;

class JsonReader;

// One parsed text. Its values are numbered nodes; node 0 is the top-level value. A node number
// comes only from this document (element, member, memberNames).
class JsonDocument {
 public:
  enum class Kind : std::int32_t { Null, Boolean, Number, String, Array, Object };

  virtual ~JsonDocument() = default;
  // The reader that parsed this text, for texts found inside it (a rule set in a configuration).
  virtual const JsonReader& reader() const = 0;

  virtual Kind kind(std::int32_t node) const = 0;
  virtual bool boolean(std::int32_t node) const = 0;
  // Every number as a double (what the configuration's conversions read); a zero is never -0.
  virtual double number(std::int32_t node) const = 0;
  // A string's UTF-8.
  virtual std::string string(std::int32_t node) const = 0;
  // An array's elements.
  virtual std::int32_t size(std::int32_t node) const = 0;
  virtual std::int32_t element(std::int32_t node, std::int32_t index) const = 0;
  // An object's member under `key`, none when it has none (a duplicate key: the last one).
  virtual std::optional<std::int32_t> member(std::int32_t node, std::string_view key) const = 0;
  // An object's keys, each once, in no particular order.
  virtual std::vector<std::string> memberNames(std::int32_t node) const = 0;
};

// A value of a document, to walk it; valid while its document lives.
class JsonValue {
 public:
  JsonValue(const JsonDocument& document, std::int32_t node) : document_(&document), node_(node) {}
  explicit JsonValue(const JsonDocument& document) : JsonValue(document, 0) {}

  const JsonDocument& document() const { return *document_; }
  JsonDocument::Kind kind() const { return document_->kind(node_); }
  bool isObject() const { return kind() == JsonDocument::Kind::Object; }
  bool isArray() const { return kind() == JsonDocument::Kind::Array; }
  bool isString() const { return kind() == JsonDocument::Kind::String; }
  bool boolean() const { return document_->boolean(node_); }
  double number() const { return document_->number(node_); }
  std::string string() const { return document_->string(node_); }
  std::int32_t size() const { return document_->size(node_); }
  JsonValue operator[](std::int32_t index) const {
    return {*document_, document_->element(node_, index)};
  }
  std::optional<JsonValue> member(std::string_view key) const {
    const auto found = document_->member(node_, key);
    if (!found) return std::nullopt;
    return JsonValue(*document_, *found);
  }
  std::vector<std::string> memberNames() const { return document_->memberNames(node_); }

 private:
  const JsonDocument* document_;
  std::int32_t node_;
};

// Parses JSON texts. It must outlive the documents it makes.
class JsonReader {
 public:
  virtual ~JsonReader() = default;
  // A UTF-8 text holding any one JSON value; none when it is not JSON (RFC 8259: no comments, no
  // trailing commas, no raw NUL, strings of well-formed UTF-8 and paired surrogate escapes,
  // finite numbers) or nests deeper than kMaxJsonDepth. Never throws.
  virtual std::unique_ptr<JsonDocument> parse(std::string_view utf8) const = 0;
};

}  // namespace nkb
