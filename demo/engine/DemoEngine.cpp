/*
 * Connects the bridge's C callbacks to the state of a form, and the form's focus moves to bridge
 * requests. The free functions copy any text they get and forward to the one registered engine,
 * whose handlers update the field states and pass a JSON record to the listener. Focus is tracked
 * in two steps: focus() sets focused_ and asks for the keyboard, and editing_ follows only when
 * onKeyboardShow arrives. The constructor registers the engine; start() then clears the form and
 * hands the bridge its callbacks.
 */
#include "demo/engine/DemoEngine.h"

#include <cmath>
#include <stdexcept>

#include "nkb/nkb.h"

namespace nkb::demo {
namespace {

// The running engine, for the C callbacks.
DemoEngine* runningEngine = nullptr;

// The engine owns every text the bridge hands over; it copies it and releases the buffer.
std::string take(char* text) {
  // A null text becomes an empty one, because a std::string must not be built from a null pointer.
  std::string copy = text ? text : "";
  nkb_freeString(text);
  return copy;
}

void textEditUpdate(char* text, int32_t start, int32_t end) {
  // The text is taken before the engine is looked up, so the buffer is released even when no
  // engine is running.
  const std::string copy = take(text);
  if (runningEngine) runningEngine->onTextEditUpdate(copy.c_str(), start, end);
}
void autofillUpdate(char* text, int32_t autofillType) {
  const std::string copy = take(text);
  if (runningEngine) runningEngine->onAutofillUpdate(copy.c_str(), autofillType);
}
void keyboardShow() {
  if (runningEngine) runningEngine->onKeyboardShow();
}
void keyboardHide() {
  if (runningEngine) runningEngine->onKeyboardHide();
}
void keyboardDone() {
  if (runningEngine) runningEngine->onKeyboardDone();
}
void keyboardNext() {
  if (runningEngine) runningEngine->onKeyboardNext();
}
void keyboardCancel() {
  if (runningEngine) runningEngine->onKeyboardCancel();
}
void keyboardDelete(int32_t code) {
  if (runningEngine) runningEngine->onKeyboardDelete(code);
}
void keyboardHeightChanged(uint64_t pixels) {
  if (runningEngine) runningEngine->onKeyboardHeightChanged(pixels);
}
void hardwareKeyboardChanged(bool connected) {
  if (runningEngine) runningEngine->onHardwareKeyboardChanged(connected);
}

void compositionUpdate(const char* text, int32_t start, int32_t end, int32_t compositionStart,
                       int32_t compositionEnd) {
  // The text arrives as const here, but take() needs a mutable pointer to hand to nkb_freeString.
  const std::string copy = take(const_cast<char*>(text));
  if (runningEngine) {
    runningEngine->onCompositionUpdate(copy.c_str(), start, end, compositionStart, compositionEnd);
  }
}
void editRefused(int32_t reason) {
  if (runningEngine) runningEngine->onEditRefused(reason);
}
void selectionChanged(int32_t start, int32_t end) {
  if (runningEngine) runningEngine->onSelectionChanged(start, end);
}

// Seconds to the millisecond, so that printed sessions read (and compare) cleanly.
double toMillis(double seconds) {
  return std::round(seconds * 1000) / 1000;
}

}  // namespace

// states_ takes its size from fields_, which works because fields_ is declared before it in the
// class; members are initialized in declaration order.
DemoEngine::DemoEngine(CallbackListener listener, Clock uptime)
    : listener_(std::move(listener)),
      uptime_(std::move(uptime)),
      fields_(demoFields()),
      states_(fields_.size()) {
  // The check comes before the registration: a constructor that throws runs no destructor, so the
  // engine already running stays registered.
  if (runningEngine) throw std::logic_error("only one demo engine runs at a time");
  runningEngine = this;
}

// Callbacks that arrive from here on find a null engine and are dropped, with their texts still
// released.
DemoEngine::~DemoEngine() {
  runningEngine = nullptr;
}

void DemoEngine::start() {
  // The state is cleared before nkb_initialize, so a callback that follows it meets an empty form.
  // The listeners are kept.
  states_.assign(fields_.size(), FieldState{});
  focused_.reset();
  editing_.reset();
  lastShown_.reset();
  keyboardHeightPixels_ = 0;
  keyboardShown_ = false;
  hardwareKeyboardConnected_ = false;
  nkb_initialize(textEditUpdate, autofillUpdate, keyboardShow, keyboardHide, keyboardDone,
                 keyboardNext, keyboardCancel, keyboardDelete, keyboardHeightChanged,
                 hardwareKeyboardChanged);
  nkb_enableUpdates();
  nkb_enableHardwareKeyboardUpdates();
}

void DemoEngine::useExtendedCallbacks() {
  // Value-initialized, so a member not set below stays null or zero; size carries the size of the
  // struct as this program was compiled.
  nkb_ExtendedCallbacks callbacks{};
  callbacks.size = sizeof callbacks;
  callbacks.onCompositionUpdate = compositionUpdate;
  callbacks.onEditRefused = editRefused;
  callbacks.onSelectionChanged = selectionChanged;
  nkb_setExtendedCallbacks(&callbacks);
}

void DemoEngine::focus(std::size_t index) {
  // at() throws for an index outside the form, before the focus changes or a request goes out.
  const FieldState& state = states_.at(index);
  focused_ = index;
  nkb_showKeyboard(state.text.c_str(), state.selectionStart, state.selectionEnd,
                   fields_[index].showConfiguration().dump().c_str());
  requested({Request::Kind::Show, state.text, state.selectionStart, state.selectionEnd});
}

void DemoEngine::focusNext() {
  // Wraps from the last field to the first: with ten fields, (9 + 1) % 10 is 0. Without a focus it
  // starts at the first.
  focus(focused_ ? (*focused_ + 1) % fields_.size() : 0);
}

void DemoEngine::focusPrevious() {
  // The size is added before 1 is taken off because the index is unsigned: from field 0 of ten, (0
  // + 10 - 1) % 10 is 9, whereas 0 - 1 would wrap to a huge number.
  focus(focused_ ? (*focused_ + fields_.size() - 1) % fields_.size() : fields_.size() - 1);
}

void DemoEngine::blur() {
  // Only focused_ is cleared; editing_ stays until onKeyboardHide, so text that arrives in between
  // is still stored in its field.
  focused_.reset();
  nkb_hideKeyboard();
  requested({Request::Kind::Hide, {}});
}

void DemoEngine::setText(std::size_t index, const std::string& text) {
  FieldState& state = states_.at(index);
  state.text = text;
  state.selectionStart = state.selectionEnd = utf16Length(text);
  // An empty editing_ equals no index, so a field that is not being edited changes only in the
  // engine's state and leaves the hidden input alone.
  if (editing_ == index) {
    nkb_updateTextEdit(text.c_str(), state.selectionStart, state.selectionEnd);
    requested({Request::Kind::Update, text, state.selectionStart, state.selectionEnd});
  }
}

std::string DemoEngine::displayText(std::size_t index) const {
  const std::string& text = states_.at(index).text;
  return fields_.at(index).secure() ? bulletsFor(text) : text;
}

void DemoEngine::onTextEditUpdate(const char* text, std::int32_t start, std::int32_t end) {
  // The list gives only text and selection, so the composition goes back to -1, -1. With no field
  // being edited, nothing is stored and lastShown_ merely decides the masking.
  if (editing_) states_[*editing_] = {text, start, end};
  report({{"text", maskedIfSecure(editing_ ? editing_ : lastShown_, text)},
          {"selectionStart", start},
          {"selectionEnd", end}},
         "onTextEditUpdate");
}

void DemoEngine::onAutofillUpdate(const char* text, std::int32_t autofillType) {
  // The type picks the field, not the focus: a password can be filled in while the user name is
  // being edited.
  const auto index = fieldForAutofill(autofillType);
  if (index) {
    const std::int32_t end = utf16Length(text);
    states_[*index] = {text, end, end};
  }
  report({{"text", maskedIfSecure(index, text)}, {"autofillType", autofillType}},
         "onAutofillUpdate");
}

void DemoEngine::onKeyboardShow() {
  keyboardShown_ = true;
  // Takes over whatever is focused now. If the focus has gone meanwhile, editing_ becomes empty
  // while lastShown_ keeps the earlier field.
  editing_ = focused_;
  if (focused_) lastShown_ = focused_;
  report({}, "onKeyboardShow");
}

void DemoEngine::onKeyboardHide() {
  keyboardShown_ = false;
  editing_.reset();
  report({}, "onKeyboardHide");
}

void DemoEngine::onKeyboardDone() {
  report({}, "onKeyboardDone");
  // The field is finished: on to the next one, or out of the form after the last.
  if (editing_ && fields_[*editing_].hasNext()) {
    // Only focused_ moves here; editing_ still names the finished field until the keyboard comes
    // up for the new one.
    focus((*editing_ + 1) % fields_.size());
  } else {
    blur();
  }
}

void DemoEngine::onKeyboardNext() {
  report({}, "onKeyboardNext");
  // Unlike Done, this starts from focused_ and does not look at hasNext, so it goes round from the
  // last field to the first.
  focusNext();
}

void DemoEngine::onKeyboardCancel() {
  report({}, "onKeyboardCancel");
  // The user sent the keyboard away, so the form gives up the focus. The hide request also
  // settles the bridge when the cancel came from an autofill field, which leaves it Visible.
  editing_.reset();
  blur();
}

void DemoEngine::onKeyboardDelete(std::int32_t specialKeyCode) {
  report({{"specialKeyCode", specialKeyCode}}, "onKeyboardDelete");
}

void DemoEngine::onKeyboardHeightChanged(std::uint64_t pixels) {
  keyboardHeightPixels_ = pixels;
  report({{"heightInPixels", pixels}}, "onKeyboardHeightChanged");
}

void DemoEngine::onCompositionUpdate(const char* text, std::int32_t start, std::int32_t end,
                                     std::int32_t compositionStart, std::int32_t compositionEnd) {
  // Stores the composition range alone; the text and selection are only reported, and reach the
  // state through the other callbacks.
  if (editing_) {
    states_[*editing_].compositionStart = compositionStart;
    states_[*editing_].compositionEnd = compositionEnd;
  }
  report({{"text", maskedIfSecure(editing_ ? editing_ : lastShown_, text)},
          {"selectionStart", start},
          {"selectionEnd", end},
          {"compositionStart", compositionStart},
          {"compositionEnd", compositionEnd}},
         "onCompositionUpdate");
}

void DemoEngine::onEditRefused(std::int32_t reason) {
  report({{"reason", reason}}, "onEditRefused");
}

void DemoEngine::onSelectionChanged(std::int32_t start, std::int32_t end) {
  if (editing_) {
    states_[*editing_].selectionStart = start;
    states_[*editing_].selectionEnd = end;
  }
  report({{"selectionStart", start}, {"selectionEnd", end}}, "onSelectionChanged");
}

void DemoEngine::onHardwareKeyboardChanged(bool connected) {
  hardwareKeyboardConnected_ = connected;
  report({{"connected", connected}}, "onHardwareKeyboardChanged");
}

void DemoEngine::report(nlohmann::ordered_json arguments, const char* callback) {
  nlohmann::ordered_json record = {{"uptime", toMillis(uptime_ ? uptime_() : 0)},
                                   {"callback", callback}};
  // Callbacks without arguments pass {}, which is a null JSON value, and update() would throw on
  // it. The record is ordered, so the time and name come first and the arguments keep their order.
  if (arguments.is_object()) record.update(arguments);
  if (listener_) listener_(record);
}

void DemoEngine::requested(Request request) {
  if (requestListener_) requestListener_(request);
}

std::optional<std::size_t> DemoEngine::fieldForAutofill(std::int64_t autofillType) const {
  // The first match in form order wins: type 2 finds the password at index 6.
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (fields_[i].autofillType() == autofillType) return i;
  }
  return std::nullopt;
}

std::string DemoEngine::maskedIfSecure(std::optional<std::size_t> index,
                                       const std::string& text) const {
  return index && fields_[*index].secure() ? bulletsFor(text) : text;
}

}  // namespace nkb::demo
