/*
 * Turns the engine's present state into one JSON object for the page, only reading the engine.
 * pageState walks the form by index, and fieldState joins a field's description with its current
 * text. Text positions go through drawnPosition, because the engine counts UTF-16 units and the
 * page code points.
 */
#include "demo/web/PageState.h"

#include <algorithm>

#include "demo/engine/CallbackLine.h"
#include "demo/engine/FieldText.h"

namespace nkb::demo {
namespace {

// A default-constructed JSON value is null, which keeps "no field" distinct from index 0.
nlohmann::ordered_json indexOrNull(std::optional<std::size_t> index) {
  return index ? nlohmann::ordered_json(*index) : nlohmann::ordered_json();
}

// A position in the field's text (UTF-16) as a position in the drawn text (code points), which
// is also where it falls among the bullets of a secure field; -1 stays -1 (no composition).
std::int32_t drawnPosition(const std::string& text, std::int32_t utf16Offset) {
  // An emoji is two UTF-16 units but one code point: in an emoji followed by "ab", offset 3
  // becomes 2.
  return utf16Offset < 0 ? -1 : codePointsBefore(text, utf16Offset);
}

nlohmann::ordered_json fieldState(const DemoEngine& engine, std::size_t index) {
  const DemoField& field = engine.fields()[index];
  const FieldState& state = engine.field(index);
  // Also the floor for selectionEnd below: start 4 with end -1 gives 4..4, a plain caret.
  const std::int32_t start = drawnPosition(state.text, state.selectionStart);
  return {{"name", field.name},
          {"label", field.label},
          {"text", engine.displayText(index)},
          {"selectionStart", start},
          {"selectionEnd", std::max(start, drawnPosition(state.text, state.selectionEnd))},
          {"compositionStart", drawnPosition(state.text, state.compositionStart)},
          {"compositionEnd", drawnPosition(state.text, state.compositionEnd)},
          {"secure", field.secure()},
          {"multiline", field.multiline()}};
}

}  // namespace

nlohmann::ordered_json pageState(const DemoEngine& engine,
                                 const std::deque<nlohmann::ordered_json>& recentCallbacks,
                                 std::size_t callbackCount) {
  // Created as an array so that an empty form gives [] and not null.
  auto fields = nlohmann::ordered_json::array();
  for (std::size_t i = 0; i < engine.fields().size(); ++i) fields.push_back(fieldState(engine, i));
  auto callbacks = nlohmann::ordered_json::array();
  auto callbackLines = nlohmann::ordered_json::array();
  // One pass fills both lists, so entry i of each comes from the same record.
  for (const auto& record : recentCallbacks) {
    callbacks.push_back(record);
    callbackLines.push_back(callbackLine(record));
  }
  return {{"fields", std::move(fields)},
          {"focused", indexOrNull(engine.focused())},
          {"editing", indexOrNull(engine.editing())},
          {"keyboardShown", engine.keyboardShown()},
          {"keyboardHeightPixels", engine.keyboardHeightPixels()},
          {"hardwareKeyboard", engine.hardwareKeyboardConnected()},
          {"callbacks", std::move(callbacks)},
          {"callbackLines", std::move(callbackLines)},
          {"callbackCount", callbackCount}};
}

}  // namespace nkb::demo
