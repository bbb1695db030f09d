/*
 * Carries a field's state to the compositor and the input method's edits back, over text-input-v3.
 * Outgoing requests take effect together at a commit, and incoming edits are collected in pending_
 * until done delivers them as one batch. Counting the commits lets done tell whether the edits
 * answer the latest state. Nothing is enabled before the surface has been entered.
 */
#include "platform/wayland/TextInputChannel.h"

#include <cmath>
#include <utility>

#include "text-input-unstable-v3-client-protocol.h"

namespace platform::wayland {
namespace {

TextInputChannel& self(void* data) {
  return *static_cast<TextInputChannel*>(data);
}

const zwp_text_input_v3_listener kListener = {
    [](void* data, zwp_text_input_v3*, wl_surface* surface) { self(data).enter(surface); },
    [](void* data, zwp_text_input_v3*, wl_surface* surface) { self(data).leave(surface); },
    [](void* data, zwp_text_input_v3*, const char* text, std::int32_t begin, std::int32_t end) {
      self(data).preeditString(text, begin, end);
    },
    [](void* data, zwp_text_input_v3*, const char* text) { self(data).commitString(text); },
    [](void* data, zwp_text_input_v3*, std::uint32_t before, std::uint32_t after) {
      self(data).deleteSurroundingText(before, after);
    },
    [](void* data, zwp_text_input_v3*, std::uint32_t serial) { self(data).done(serial); },
};

std::int32_t rounded(double value) {
  // NaN and infinity become 0, as they have no integer to round to.
  return std::isfinite(value) ? static_cast<std::int32_t>(std::lround(value)) : 0;
}

}  // namespace

TextInputChannel::TextInputChannel(zwp_text_input_manager_v3* manager, wl_seat* seat,
                                   wl_surface* surface, Events events)
    : textInput_(zwp_text_input_manager_v3_get_text_input(manager, seat)),
      surface_(surface),
      events_(std::move(events)) {
  zwp_text_input_v3_add_listener(textInput_, &kListener, this);
}

TextInputChannel::~TextInputChannel() {
  zwp_text_input_v3_destroy(textInput_);
}

void TextInputChannel::enable(const TextInputState& state, bool restart, bool byInputMethod) {
  // A state offered without focus is dropped, not kept, so it has to be offered again after
  // focusChanged(true).
  if (!entered_) return;
  // An unchanged state is not sent again; each commit would raise the count and make edits under
  // way look outdated.
  if (enabled_ && !restart && committed_ == state) return;
  // A compositor may decide what a text input offers (surrounding text or not) only when it
  // goes from disabled to enabled (wlroots does): a new field disables it first.
  if (enabled_ && restart) disable();
  if (!enabled_ || restart) zwp_text_input_v3_enable(textInput_);
  // Without surrounding text neither request is sent, which leaves it unset for this field.
  if (state.surrounding) {
    zwp_text_input_v3_set_surrounding_text(textInput_, state.surrounding->text.c_str(),
                                           state.surrounding->cursor, state.surrounding->anchor);
    zwp_text_input_v3_set_text_change_cause(
        textInput_, byInputMethod ? ZWP_TEXT_INPUT_V3_CHANGE_CAUSE_INPUT_METHOD
                                  : ZWP_TEXT_INPUT_V3_CHANGE_CAUSE_OTHER);
  }
  zwp_text_input_v3_set_content_type(textInput_, state.contentType.hints,
                                     state.contentType.purpose);
  const Rect& rect = state.cursorRectangle;
  zwp_text_input_v3_set_cursor_rectangle(textInput_, rounded(rect.x), rounded(rect.y),
                                         rounded(rect.width), rounded(rect.height));
  enabled_ = true;
  committed_ = state;
  commit();
}

// Does nothing after a leave, which has already cleared enabled_.
void TextInputChannel::disable() {
  if (!enabled_) return;
  zwp_text_input_v3_disable(textInput_);
  enabled_ = false;
  committed_.reset();
  commit();
}

void TextInputChannel::commit() {
  zwp_text_input_v3_commit(textInput_);
  // Compared with the serial in done, so each commit must go through here, and the count carries
  // on across focus changes. With 4 commits made, restarting an enabled field makes two more, 5
  // for the disable and 6 for the enable; a done with serial 5 is then out of date.
  ++commits_;
}

void TextInputChannel::enter(wl_surface* surface) {
  // The seat's focus can be on another surface of this client, which is not this channel's
  // concern.
  if (surface != surface_) return;
  entered_ = true;
  if (events_.focusChanged) events_.focusChanged(true);
}

void TextInputChannel::leave(wl_surface* surface) {
  if (surface != surface_ || !entered_) return;
  entered_ = false;
  // The compositor forgets the state with the focus: the next enter enables anew.
  enabled_ = false;
  committed_.reset();
  // Edits collected before the focus left must not reach the next field.
  pending_ = {};
  if (events_.focusChanged) events_.focusChanged(false);
}

void TextInputChannel::preeditString(const char* text, std::int32_t cursorBegin,
                                     std::int32_t cursorEnd) {
  // A null text stands for an empty preedit, which is still recorded as one.
  pending_.preedit = InputMethodEdits::Preedit{text ? text : "", cursorBegin, cursorEnd};
}

void TextInputChannel::commitString(const char* text) {
  pending_.commit = text ? text : "";
}

void TextInputChannel::deleteSurroundingText(std::uint32_t before, std::uint32_t after) {
  pending_.deleteBefore = before;
  pending_.deleteAfter = after;
}

void TextInputChannel::done(std::uint32_t serial) {
  // Emptied before the callback runs, so a preedit or commit that the next batch does not mention
  // counts as absent and is not applied twice.
  const InputMethodEdits edits = std::exchange(pending_, {});
  // Edits for an older state are still delivered, with false, and the receiver decides what to do
  // with them.
  if (events_.done) events_.done(edits, serial == commits_);
}

}  // namespace platform::wayland
