/*
 * Holds the demo's form as data: a list of fields, each with its keyboard configuration as JSON,
 * built once and shared. Entries leave out settings that DemoField's accessors can read as
 * defaults, such as secure or hasNext.
 */
#include "demo/engine/DemoFields.h"

namespace nkb::demo {
namespace {

// Custom rules for a licence plate: letters are upper-cased, digits pass, one dash at most,
// everything else is dropped.
const char* const kLicencePlateRules = R"({
  "rules": [
    {"conditions": [{"conditionOperator": 5, "conditionIntValue1": 97, "conditionIntValue2": 122}],
     "action": 2},
    {"conditions": [{"conditionOperator": 5, "conditionIntValue1": 65, "conditionIntValue2": 90}],
     "action": 0},
    {"conditions": [{"conditionOperator": 5, "conditionIntValue1": 48, "conditionIntValue2": 57}],
     "action": 0},
    {"conditions": [{"conditionOperator": 0, "conditionIntValue1": 45},
                    {"conditionOperator": 15, "conditionIntValue2": 1}],
     "action": 0}
  ],
  "otherCharacterAction": 1
})";

// The order matters, since DemoEngine addresses fields by index and Done moves to the following
// one. Notes and plate leave out hasNext, so Done there leaves the form; on the last entry it
// would lead back to the first. Each json{{key, value}, ...} becomes an object because its
// elements are all pairs that start with a string. The plate's rules go in as one string, so they
// are JSON text inside the JSON.
std::vector<DemoField> makeFields() {
  using nlohmann::json;
  // Codes: characterValidation 1 Integer, 2 Decimal, 4 Name, 5 EmailAddress, 6 IPAddress,
  // 7 Sentence, 8 Custom; keyboardType 2 decimal pad, 4 number pad, 6 e-mail, 7 numbers and
  // punctuation; autocapitalizationType 2 words, 3 sentences; lineType 2 MultiLineNewline;
  // autofillType 1 user name, 2 password, 4 one-time code.
  return {
      {"name", "Name",
       json{{"characterValidation", 4}, {"autocapitalizationType", 2}, {"hasNext", true}}},
      {"age", "Age",
       json{{"characterValidation", 1},
            {"characterLimit", 3},
            {"keyboardType", 4},
            {"hasNext", true}}},
      {"price", "Price", json{{"characterValidation", 2}, {"keyboardType", 2}, {"hasNext", true}}},
      {"email", "E-mail", json{{"characterValidation", 5}, {"keyboardType", 6}, {"hasNext", true}}},
      {"server", "Server address",
       json{{"characterValidation", 6}, {"keyboardType", 7}, {"hasNext", true}}},
      {"username", "User name", json{{"autofillType", 1}, {"hasNext", true}}},
      {"password", "Password", json{{"autofillType", 2}, {"secure", true}, {"hasNext", true}}},
      {"code", "One-time code",
       json{{"autofillType", 4},
            {"keyboardType", 4},
            {"characterValidation", 1},
            {"characterLimit", 6},
            {"hasNext", true}}},
      {"notes", "Notes",
       json{{"lineType", 2},
            {"characterValidation", 7},
            {"emojisAllowed", true},
            {"autocorrection", true},
            {"autocapitalizationType", 3}}},
      {"plate", "Licence plate",
       json{{"characterValidation", 8},
            {"characterLimit", 10},
            {"autocapitalizationType", 1},
            {"characterValidatorJSON", kLicencePlateRules}}},
  };
}

}  // namespace

nlohmann::json DemoField::showConfiguration() const {
  // Works on a copy, because the configuration belongs to the shared list and must stay without
  // the label.
  nlohmann::json sent = configuration;
  sent["label"] = label;
  return sent;
}

const std::vector<DemoField>& demoFields() {
  // Built on the first call and kept until the program ends, which lets DemoEngine hold a
  // reference to it.
  static const std::vector<DemoField> fields = makeFields();
  return fields;
}

}  // namespace nkb::demo
