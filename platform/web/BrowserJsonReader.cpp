/*
 * Reads JSON by letting the page parse the text and keep the values, while this side holds only a
 * document number. A successful parse wraps that number in a document object, whose queries each
 * pass it back with a node number. Destroying the object closes the page's document, so node
 * numbers are of use only while it lives.
 */
#include "platform/web/BrowserJsonReader.h"

#include "platform/web/PageFunctions.h"

namespace platform::web {
namespace {

class BrowserJsonDocument final : public nkb::JsonDocument {
 public:
  BrowserJsonDocument(std::int32_t id, const nkb::JsonReader& reader) : id_(id), reader_(reader) {}
  ~BrowserJsonDocument() override { nkb_web_json_close(id_); }
  // A copy would close the same page document a second time.
  BrowserJsonDocument(const BrowserJsonDocument&) = delete;
  BrowserJsonDocument& operator=(const BrowserJsonDocument&) = delete;

  const nkb::JsonReader& reader() const override { return reader_; }

  Kind kind(std::int32_t node) const override {
    // The cast relies on the page numbering kinds in the order of Kind.
    return static_cast<Kind>(nkb_web_json_kind(id_, node));
  }
  bool boolean(std::int32_t node) const override { return nkb_web_json_boolean(id_, node) != 0; }
  double number(std::int32_t node) const override { return nkb_web_json_number(id_, node); }

  std::string string(std::int32_t node) const override {
    // The size is in UTF-8 bytes and must be asked first, because the page writes into a buffer
    // allocated here.
    std::string utf8(static_cast<std::size_t>(nkb_web_json_string_size(id_, node)), '\0');
    if (!utf8.empty()) nkb_web_json_string(id_, node, utf8.data());
    return utf8;
  }

  std::int32_t size(std::int32_t node) const override { return nkb_web_json_size(id_, node); }
  std::int32_t element(std::int32_t node, std::int32_t index) const override {
    return nkb_web_json_element(id_, node, index);
  }

  std::optional<std::int32_t> member(std::int32_t node, std::string_view key) const override {
    const std::int32_t found =
        nkb_web_json_member(id_, node, key.data(), static_cast<std::int32_t>(key.size()));
    // Only a negative number means absent; 0 is a valid node number, the top level.
    if (found < 0) return std::nullopt;
    return found;
  }

  std::vector<std::string> memberNames(std::int32_t node) const override {
    std::vector<std::int32_t> nodes(static_cast<std::size_t>(nkb_web_json_member_count(id_, node)));
    // The count sets the capacity, and the second resize trims the list to what the page wrote.
    nodes.resize(static_cast<std::size_t>(nkb_web_json_member_names(
        id_, node, nodes.data(), static_cast<std::int32_t>(nodes.size()))));
    std::vector<std::string> names;
    names.reserve(nodes.size());
    for (std::int32_t name : nodes) names.push_back(string(name));
    return names;
  }

 private:
  std::int32_t id_;
  const nkb::JsonReader& reader_;
};

}  // namespace

std::unique_ptr<nkb::JsonDocument> BrowserJsonReader::parse(std::string_view utf8) const {
  const std::int32_t id =
      nkb_web_json_parse(utf8.data(), static_cast<std::int32_t>(utf8.size()), nkb::kMaxJsonDepth);
  if (id == 0) return nullptr;
  return std::make_unique<BrowserJsonDocument>(id, *this);
}

}  // namespace platform::web
