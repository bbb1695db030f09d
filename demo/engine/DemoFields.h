#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace nkb::demo {

// One text field of the demo's form, as a game would declare it: a name for scripts, a label
// for the screen and for a screen reader, and the keyboard configuration sent with every show
// request.
struct DemoField {
  std::string name;
  std::string label;
  nlohmann::json configuration;

  bool secure() const { return configuration.value("secure", false); }
  bool multiline() const { return configuration.value("lineType", 0) != 0; }
  bool hasNext() const { return configuration.value("hasNext", false); }
  std::int64_t autofillType() const { return configuration.value("autofillType", 0); }
  // What a show request sends: the configuration, with the label as the field's name for a
  // screen reader.
  nlohmann::json showConfiguration() const;
};

// The form, top to bottom.
const std::vector<DemoField>& demoFields();

}  // namespace nkb::demo
