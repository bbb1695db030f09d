// A long session through the C interface, driven as a game drives it: on the simulated phone the
// user types, deletes and moves from field to field for a million keystrokes, and the game copies
// and releases every text it receives. Resident memory must stay flat: the program prints it at
// 100k and at 1M keystrokes and fails when it grew by more than 1 MiB between the two.
//
// Not a Google Benchmark: it has its own main and links libnkb like a game.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "nkb/nkb.h"
#include "nkb/nkb_sim.h"

namespace {

constexpr long kKeystrokes = 1'000'000;
constexpr long kFirstMeasure = 100'000;
constexpr long kAllowedGrowthKiB = 1024;
// A fast typist's pace; the pump runs every 0.1 s of it.
constexpr double kSecondsPerKeystroke = 0.03;
constexpr long kKeystrokesPerField = 250;
// The game's copy of a field never grows past this: the user deletes down to a few characters.
constexpr std::size_t kLongText = 48;
constexpr std::size_t kShortText = 6;

// A form like the demo's: each field with its configuration and what the user keeps typing there.
struct Field {
  const char* configuration;
  const char* keys;
  std::string text;  // the game's copy, from the last text it received
};

std::vector<Field> makeForm() {
  return {
      {R"({"characterValidation":4,"autocapitalizationType":2,"hasNext":true})", "ann o'neil 2nd ",
       ""},
      {R"({"characterValidation":1,"characterLimit":3,"keyboardType":4,"hasNext":true})", "4x27",
       ""},
      {R"({"characterValidation":2,"keyboardType":2,"hasNext":true})", "12,5.0", ""},
      {R"({"characterValidation":5,"keyboardType":6,"hasNext":true})", "me@example@com", ""},
      {R"({"characterValidation":6,"keyboardType":7,"hasNext":true})", "10.0.300.2555", ""},
      {R"({"autofillType":1,"hasNext":true})", "player one ", ""},
      {R"({"autofillType":2,"secure":true,"hasNext":true})", "hunter2", ""},
      {R"({"lineType":2,"characterValidation":7,"emojisAllowed":true,"autocorrection":true})",
       "first line. second \xF0\x9F\x8E\x89\n", ""},
      {R"({"characterValidation":8,"characterLimit":10,"characterValidatorJSON":"{\"rules\":[{\"conditions\":[{\"conditionOperator\":5,\"conditionIntValue1\":97,\"conditionIntValue2\":122}],\"action\":2},{\"conditions\":[{\"conditionOperator\":5,\"conditionIntValue1\":48,\"conditionIntValue2\":57}],\"action\":0}],\"otherCharacterAction\":1}"})",
       "ab-12-cd!", ""},
      {"{}", "lorem ipsum dolor sit amet ", ""},
  };
}

std::string* focusedText = nullptr;

void onTextEditUpdate(char* text, int32_t, int32_t) {
  if (text && focusedText) *focusedText = text;
  nkb_freeString(text);
}

void onAutofillUpdate(char* text, int32_t) {
  nkb_freeString(text);
}

long residentKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

// The UTF-8 sequence of one key starting at `at` in `keys`.
std::string keyAt(const char* keys, std::size_t& at) {
  std::size_t length = 1;
  const auto lead = static_cast<unsigned char>(keys[at]);
  if (lead >= 0xF0) {
    length = 4;
  } else if (lead >= 0xE0) {
    length = 3;
  } else if (lead >= 0xC0) {
    length = 2;
  }
  std::string key(keys + at, length);
  at += length;
  if (keys[at] == '\0') at = 0;
  return key;
}

// The user at one field: types its keys, deletes one in four, and deletes down to a few
// characters once the text is long.
class Typist {
 public:
  explicit Typist(Field& field) : field_(field) {}

  void press() {
    if (field_.text.size() > kLongText) trimming_ = true;
    if (field_.text.size() <= kShortText) trimming_ = false;
    if (trimming_ || ++presses_ % 4 == 0) {
      nkb_sim_pressDelete();
    } else {
      nkb_sim_type(keyAt(field_.keys, next_).c_str());
    }
  }

 private:
  Field& field_;
  std::size_t next_ = 0;
  long presses_ = 0;
  bool trimming_ = false;
};

void focus(Field& field) {
  focusedText = &field.text;
  const auto end = static_cast<int32_t>(field.text.size());  // a caret past the end is clamped
  nkb_showKeyboard(field.text.c_str(), end, end, field.configuration);
  nkb_sim_advance(0.5);
}

}  // namespace

int main() {
  nkb_sim_reset(nullptr);
  nkb_initialize(onTextEditUpdate, onAutofillUpdate, nullptr, nullptr, nullptr, nullptr, nullptr,
                 nullptr, nullptr, nullptr);
  nkb_enableUpdates();
  nkb_enableHardwareKeyboardUpdates();

  std::vector<Field> form = makeForm();
  const auto started = std::chrono::steady_clock::now();
  long atFirstMeasure = 0;
  long keystrokes = 0;
  for (std::size_t visit = 0; keystrokes < kKeystrokes; ++visit) {
    Field& field = form[visit % form.size()];
    focus(field);
    Typist typist(field);
    for (long i = 0; i < kKeystrokesPerField && keystrokes < kKeystrokes; ++i) {
      typist.press();
      nkb_sim_advance(kSecondsPerKeystroke);
      if (++keystrokes == kFirstMeasure) atFirstMeasure = residentKiB();
    }
    // Now and then the game leaves the form for a while.
    if (visit % 7 == 6) {
      nkb_hideKeyboard();
      nkb_sim_advance(2.0);
    }
  }
  const long atEnd = residentKiB();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  const long growth = atEnd - atFirstMeasure;
  std::printf("VmRSS at %ld keystrokes: %ld kB\n", kFirstMeasure, atFirstMeasure);
  std::printf("VmRSS at %ld keystrokes: %ld kB\n", kKeystrokes, atEnd);
  std::printf("growth: %ld kB (%.2f bytes per keystroke), in %.1f s of session time, %.1f s run\n",
              growth, static_cast<double>(growth) * 1024.0 / (kKeystrokes - kFirstMeasure),
              nkb_sim_uptime(), seconds);
  if (growth > kAllowedGrowthKiB) {
    std::printf("FAIL: resident memory grew by more than %ld kB\n", kAllowedGrowthKiB);
    return 1;
  }
  return 0;
}
