#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {
class TextInput;
}

namespace platform::wayland {

// What an input method asked for between two `done` events of text-input-unstable-v3: each
// part is double-buffered there, and absent when it did not come.
struct InputMethodEdits {
  struct Preedit {
    std::string text;
    // Byte offsets of the preedit's cursor into `text`; negative when the cursor is hidden.
    std::int32_t cursorBegin = 0;
    std::int32_t cursorEnd = 0;
    bool operator==(const Preedit&) const = default;
  };
  std::optional<Preedit> preedit;
  std::optional<std::string> commit;
  std::uint32_t deleteBefore = 0;  // bytes before the selection
  std::uint32_t deleteAfter = 0;   // bytes after it

  bool operator==(const InputMethodEdits&) const = default;
};

// Applies one `done`'s edits to the focused input, in the protocol's order, as the user's edits
// through the toolkit (so the field's delegate judges them): the old preedit goes, the text
// around the selection is deleted, the commit is inserted (a commit that replaces the preedit
// commits the composition, judged as one edit), and the new preedit becomes the marked text,
// relayed as it is. A done without a preedit ends the composition with nothing.
void applyInputMethodEdits(TextInput& input, const InputMethodEdits& edits);

}  // namespace platform::wayland
