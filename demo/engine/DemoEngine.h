#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "demo/engine/DemoFields.h"
#include "demo/engine/FieldText.h"

namespace nkb::demo {

// What the engine knows of one field: only what the bridge's callbacks told it (and what the
// engine itself wrote).
struct FieldState {
  std::string text;
  std::int32_t selectionStart = 0;
  std::int32_t selectionEnd = 0;
  // The input method's composition in the text (UTF-16 code units); -1, -1 without one.
  std::int32_t compositionStart = -1;
  std::int32_t compositionEnd = -1;
};

// The demo game's engine side: the form's fields and their focus, driven through the bridge's C
// interface on whichever device the program links (the simulated phone, a browser). It reacts to
// the callbacks as a game would: text updates go into the field being edited, autofill into the
// field of that type, Done moves to the next field (or leaves the form), a cancel leaves the form
// (with a hide request).
//
// The field being edited is the one focused when the keyboard last came up for it: until then
// the hidden input still holds the previous field's text, and what the user types there belongs
// to that field.
//
// The bridge's callbacks are plain C functions without a context, so they reach the one engine
// that is running; there is at most one at a time. Main thread only.
class DemoEngine {
 public:
  // Receives every callback as a JSON object ({"uptime", "callback", then its arguments}); texts
  // of secure fields are masked with one bullet per character.
  using CallbackListener = std::function<void(const nlohmann::ordered_json&)>;
  // The device's uptime in seconds, which stamps each callback.
  using Clock = std::function<double()>;
  // A request the engine has just given the bridge: a show or an update (with its text and
  // selection), or a hide.
  struct Request {
    enum class Kind { Show, Update, Hide };
    Kind kind;
    std::string text;
    std::int32_t selectionStart = 0;
    std::int32_t selectionEnd = 0;
  };
  using RequestListener = std::function<void(const Request&)>;

  DemoEngine(CallbackListener listener, Clock uptime);
  ~DemoEngine();
  DemoEngine(const DemoEngine&) = delete;
  DemoEngine& operator=(const DemoEngine&) = delete;

  // The bridge created, the update pump and the hardware-keyboard poll running, and an empty
  // form. The program readies the device first (a fresh simulated phone, say).
  void start();

  // Hears every request the engine gives the bridge from now on: for a harness that follows
  // the session from the engine's side.
  void listenToRequests(RequestListener listener) { requestListener_ = std::move(listener); }

  // Hands the bridge the extended callbacks (composition updates, refused edits, selection moves),
  // which are then reported like the ten.
  void useExtendedCallbacks();

  // Focus moves, as the game's own UI makes them: a show request for the field, or a hide
  // request when the form loses the focus.
  void focus(std::size_t index);
  void focusNext();
  void focusPrevious();
  void blur();
  // The game writes a field's text itself (caret at the end); a focused field is updated in the
  // hidden input too.
  void setText(std::size_t index, const std::string& text);

  const std::vector<DemoField>& fields() const { return fields_; }
  const FieldState& field(std::size_t index) const { return states_.at(index); }
  std::optional<std::size_t> focused() const { return focused_; }
  std::optional<std::size_t> editing() const { return editing_; }
  // The text as the game draws it: bullets for a secure field.
  std::string displayText(std::size_t index) const;

  // The latest values that the callbacks reported.
  std::uint64_t keyboardHeightPixels() const { return keyboardHeightPixels_; }
  bool keyboardShown() const { return keyboardShown_; }
  bool hardwareKeyboardConnected() const { return hardwareKeyboardConnected_; }

  // The callbacks, entered by the C functions handed to nkb_initialize.
  void onTextEditUpdate(const char* text, std::int32_t start, std::int32_t end);
  void onAutofillUpdate(const char* text, std::int32_t autofillType);
  void onKeyboardShow();
  void onKeyboardHide();
  void onKeyboardDone();
  void onKeyboardNext();
  void onKeyboardCancel();
  void onKeyboardDelete(std::int32_t specialKeyCode);
  void onKeyboardHeightChanged(std::uint64_t pixels);
  void onHardwareKeyboardChanged(bool connected);
  void onCompositionUpdate(const char* text, std::int32_t start, std::int32_t end,
                           std::int32_t compositionStart, std::int32_t compositionEnd);
  void onEditRefused(std::int32_t reason);
  void onSelectionChanged(std::int32_t start, std::int32_t end);

 private:
  void report(nlohmann::ordered_json arguments, const char* callback);
  void requested(Request request);
  std::optional<std::size_t> fieldForAutofill(std::int64_t autofillType) const;
  std::string maskedIfSecure(std::optional<std::size_t> index, const std::string& text) const;

  CallbackListener listener_;
  RequestListener requestListener_;
  Clock uptime_;
  const std::vector<DemoField>& fields_;
  std::vector<FieldState> states_;
  std::optional<std::size_t> focused_;
  std::optional<std::size_t> editing_;
  // The field whose hidden input the bridge last brought the keyboard up for; it keeps that
  // input after the form loses the focus, so a late edit there is masked as that field's.
  std::optional<std::size_t> lastShown_;
  std::uint64_t keyboardHeightPixels_ = 0;
  bool keyboardShown_ = false;
  bool hardwareKeyboardConnected_ = false;
};

}  // namespace nkb::demo
