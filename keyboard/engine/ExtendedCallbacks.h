#pragma once

#include <cstdint>
#include <string_view>

#include "keyboard/engine/CallbackGuard.h"
#include "nkb/nkb.h"

// The engine's extended callbacks (composition updates, refused edits, selection moves, deltas),
// apart from the ten so that they can be set after the bridge is made and kept when it is made
// again. Main thread only; a callback the engine left null, or that its struct's size did not
// cover, is not called. Every call goes through the bridge's `guard`, as the ten callbacks' do.
class ExtendedCallbacks {
 public:
  explicit ExtendedCallbacks(const CallbackGuard& guard) : guard_(guard) {}
  ExtendedCallbacks(const ExtendedCallbacks&) = delete;
  ExtendedCallbacks& operator=(const ExtendedCallbacks&) = delete;

  using CompositionUpdate = decltype(nkb_ExtendedCallbacks::onCompositionUpdate);
  using EditRefused = decltype(nkb_ExtendedCallbacks::onEditRefused);
  using SelectionChanged = decltype(nkb_ExtendedCallbacks::onSelectionChanged);
  using TextEditDelta = decltype(nkb_ExtendedCallbacks::onTextEditDelta);

  // Reads the members that `callbacks->size` covers; null clears every callback.
  void set(const nkb_ExtendedCallbacks* callbacks);

  // The text goes out as a fresh malloc'ed UTF-8 buffer owned by the engine.
  void onCompositionUpdate(std::u16string_view text, std::int32_t selectionStart,
                           std::int32_t selectionEnd, std::int32_t compositionStart,
                           std::int32_t compositionEnd) const;
  void onEditRefused(nkb_EditRefusedReason reason) const;
  void onSelectionChanged(std::int32_t selectionStart, std::int32_t selectionEnd) const;
  // The replacement goes out as a fresh malloc'ed UTF-8 buffer owned by the engine.
  void onTextEditDelta(std::int32_t start, std::int32_t end, std::u16string_view replacement,
                       std::int32_t selectionStart, std::int32_t selectionEnd) const;

  // The callbacks as set, for a bridge made again.
  nkb_ExtendedCallbacks get() const {
    return {sizeof(nkb_ExtendedCallbacks), compositionUpdate_, editRefused_, selectionChanged_,
            textEditDelta_};
  }
  CompositionUpdate compositionUpdate() const { return compositionUpdate_; }
  EditRefused editRefused() const { return editRefused_; }
  SelectionChanged selectionChanged() const { return selectionChanged_; }
  TextEditDelta textEditDelta() const { return textEditDelta_; }

 private:
  const CallbackGuard& guard_;
  CompositionUpdate compositionUpdate_ = nullptr;
  EditRefused editRefused_ = nullptr;
  SelectionChanged selectionChanged_ = nullptr;
  TextEditDelta textEditDelta_ = nullptr;
};
