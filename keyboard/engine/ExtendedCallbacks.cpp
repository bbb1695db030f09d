#include "keyboard/engine/ExtendedCallbacks.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "keyboard/engine/UnityStringExchange.h"

void ExtendedCallbacks::set(const nkb_ExtendedCallbacks* callbacks) {
  // A caller compiled against an older, shorter struct leaves the members it lacks zeroed.
  nkb_ExtendedCallbacks known{};
  if (callbacks) {
    // The smaller size bounds the copy. A caller's size of 16 copies 16 bytes and leaves the rest
    // zero; a size above sizeof known is cut to it, so members that this build doesn't know are
    // ignored.
    const std::size_t covered = std::min<std::size_t>(callbacks->size, sizeof known);
    std::memcpy(&known, callbacks, covered);
  }
  compositionUpdate_ = known.onCompositionUpdate;
  editRefused_ = known.onEditRefused;
  selectionChanged_ = known.onSelectionChanged;
  textEditDelta_ = known.onTextEditDelta;
}

void ExtendedCallbacks::onCompositionUpdate(std::u16string_view text, std::int32_t selectionStart,
                                            std::int32_t selectionEnd,
                                            std::int32_t compositionStart,
                                            std::int32_t compositionEnd) const {
  if (const auto callback = compositionUpdate_) {
    guard_.call("onCompositionUpdate", [&] {
      callback(nkb::toUnityString(text), selectionStart, selectionEnd, compositionStart,
               compositionEnd);
    });
  }
}

void ExtendedCallbacks::onEditRefused(nkb_EditRefusedReason reason) const {
  if (const auto callback = editRefused_) {
    guard_.call("onEditRefused", [&] { callback(static_cast<std::int32_t>(reason)); });
  }
}

void ExtendedCallbacks::onSelectionChanged(std::int32_t selectionStart,
                                           std::int32_t selectionEnd) const {
  if (const auto callback = selectionChanged_) {
    guard_.call("onSelectionChanged", [&] { callback(selectionStart, selectionEnd); });
  }
}

void ExtendedCallbacks::onTextEditDelta(std::int32_t start, std::int32_t end,
                                        std::u16string_view replacement,
                                        std::int32_t selectionStart,
                                        std::int32_t selectionEnd) const {
  if (const auto callback = textEditDelta_) {
    guard_.call("onTextEditDelta", [&] {
      callback(start, end, nkb::toUnityString(replacement), selectionStart, selectionEnd);
    });
  }
}
