/*
 * Turns what text inputs tell their delegates and the keyboard host into one ordered list of
 * strings that tests compare. A test first passes each input to watch(), which names it and hooks
 * up its notices, then acts and reads the list with take(). Because all callbacks append to the
 * same list, the order between delegate and host calls is checked too.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Environment.h"
#include "platform/KeyboardHost.h"
#include "platform/TextField.h"
#include "platform/TextView.h"

namespace platform_test {

// Writes down, as one line each, every delegate call, editing-changed action and keyboard-host
// call, naming the inputs by the names they were given.
class Recorder : public platform::TextFieldDelegate,
                 public platform::TextViewDelegate,
                 public platform::KeyboardHost {
 public:
  // The answer to both "should" questions. The question is written down either way, so a refused
  // edit still leaves its line.
  bool allowEdits = true;
  // Other listeners may keep a reference to this list to write in sequence with the recorder.
  // take() empties it but leaves the object in place, so such references stay good.
  std::vector<std::string> lines;

  void name(const platform::TextInput& input, std::string name) { names_[&input] = name; }

  void watch(platform::TextField& field, std::string fieldName) {
    name(field, std::move(fieldName));
    field.setDelegate(this);
    // A field reports changes through this action and a view through textViewDidChange(). The
    // action stays when a test sets another delegate, so "changed" lines go on while "should"
    // lines stop. It captures this, so the recorder must live as long as the field can fire.
    field.addTarget(platform::ControlEvent::EditingChanged,
                    [this](platform::TextField& f) { add("changed " + nameOf(&f)); });
  }
  void watch(platform::TextView& view, std::string viewName) {
    name(view, std::move(viewName));
    view.setDelegate(this);
  }

  bool shouldChangeCharactersInRange(platform::TextField& field, platform::Range range,
                                     const std::u16string& replacement) override {
    return askShould(field, range, replacement);
  }
  void textFieldDidBeginEditing(platform::TextField& field) override {
    add("begin " + nameOf(&field));
  }
  void textFieldDidEndEditing(platform::TextField& field) override { add("end " + nameOf(&field)); }

  bool shouldChangeTextInRange(platform::TextView& view, platform::Range range,
                               const std::u16string& replacement) override {
    return askShould(view, range, replacement);
  }
  void textViewDidChange(platform::TextView& view) override { add("changed " + nameOf(&view)); }
  void textViewDidBeginEditing(platform::TextView& view) override { add("begin " + nameOf(&view)); }
  void textViewDidEndEditing(platform::TextView& view) override { add("end " + nameOf(&view)); }

  void firstResponderChanged(platform::TextInput* resigned, platform::TextInput* became) override {
    add("host " + nameOf(resigned) + "->" + nameOf(became));
  }
  void inputViewsReloaded(platform::TextInput& input) override { add("reload " + nameOf(&input)); }

  std::vector<std::string> take() { return std::exchange(lines, {}); }

 private:
  bool askShould(platform::TextInput& input, platform::Range range,
                 const std::u16string& replacement) {
    // The size counts UTF-16 code units, not characters: one emoji outside the basic plane gives
    // "2 units".
    add("should " + nameOf(&input) + " {" + std::to_string(range.location) + "," +
        std::to_string(range.length) + "} " + std::to_string(replacement.size()) + " units");
    return allowEdits;
  }
  void add(std::string line) { lines.push_back(std::move(line)); }
  // A null input is "none", as when nothing had the focus before; an input that was not named is
  // "?".
  std::string nameOf(const platform::TextInput* input) const {
    if (!input) return "none";
    auto it = names_.find(input);
    return it == names_.end() ? "?" : it->second;
  }

  // Keyed by address without owning the inputs; naming one again replaces its name.
  std::map<const platform::TextInput*, std::string> names_;
};

}  // namespace platform_test
