/*
 * Turns typed keys into provisional text in the simulated phone's focused input and keeps its own
 * copy in composition_. key() passes composable keys to mark(), which sends the whole marked text
 * each time, not just the added character; commit() and erase() end or shorten it. The two copies
 * must change together, since composing() looks only at composition_.
 */
#include "demo/InputMethod.h"

#include <nlohmann/json.hpp>

#include "demo/TerminalText.h"
#include "nkb/nkb.h"
#include "nkb/nkb_sim.h"

namespace nkb::demo {

bool hasFocusedInput() {
  char* snapshot = nkb_sim_snapshot();
  const auto json = nlohmann::json::parse(snapshot ? snapshot : "null", nullptr, false);
  nkb_freeString(snapshot);
  const auto view = json.is_object() ? json.value("currentView", nlohmann::json()) : nullptr;
  return view.is_object() && view.value("firstResponder", false);
}

void InputMethod::toggle() {
  if (composing()) commit();
  on_ = !on_;
}

InputMethod::Outcome InputMethod::key(char32_t key) {
  if (!on_) return Outcome::NotMine;
  if (composing()) {
    switch (key) {
      case ' ':
        // As a phone's input method does: the candidate is taken, and the space is typed.
        commit();
        return nkb_sim_type(" ") ? Outcome::Used : Outcome::NoFocusedInput;
      case '\n':
      case '\r':
        commit();
        return Outcome::Used;
      case 27:
        composition_.clear();
        nkb_sim_setMarkedText("", 0, 0);
        return Outcome::Used;
      case 127:
      case '\b':
        erase();
        return Outcome::Used;
      default:
        break;
    }
  }
  if (key > 0x20 && key != 127) return mark(composition_ + utf8Of(key));
  return Outcome::NotMine;
}

// Marks `text` in the focused input, the caret at its end.
InputMethod::Outcome InputMethod::mark(const std::string& text) {
  // Tested before composition_ changes, so a key that finds no focused input leaves the earlier
  // composition as it was.
  if (!hasFocusedInput()) return Outcome::NoFocusedInput;
  composition_ = text;
  const std::int32_t end = utf16Length(text);
  nkb_sim_setMarkedText(text.c_str(), end, end);
  return Outcome::Used;
}

void InputMethod::commit() {
  composition_.clear();
  nkb_sim_unmarkText();
}

void InputMethod::erase() {
  // key() calls this only while composing, so there is a code point to remove: "ab" becomes "a",
  // and "a" takes the empty branch.
  auto points = codePoints(composition_);
  points.pop_back();
  std::string shorter;
  for (const auto& point : points) shorter += point;
  if (shorter.empty()) {
    composition_.clear();
    nkb_sim_setMarkedText("", 0, 0);
  } else {
    mark(shorter);
  }
}

}  // namespace nkb::demo
