// The entry points that the page's script calls (nkb_web.js): the user's actions in the DOM
// peers and the page's reports, handed to the web device. No exception crosses into the page: a
// failure is logged and the event dropped.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include "platform/Environment.h"
#include "platform/TextInput.h"
#include "platform/web/WebDevice.h"

namespace {

using platform::web::WebDevice;

// One event for the device, if there is one: 1 when `report` answers true. The only place that
// catches, so that each entry point below carries its call and not its own copy of the handlers.
std::int32_t deliver(const char* name, bool (*report)(WebDevice&, void*), void* context) {
  try {
    if (auto device = WebDevice::current()) return report(*device, context) ? 1 : 0;
  } catch (...) {
    // By the event's name only: an exception's message may carry the player's text.
    platform::Environment::current().log().write(std::string("web device: ") + name + " failed");
  }
  return 0;
}

template <typename Report>
std::int32_t toDevice(const char* name, Report report) {
  return deliver(
      name,
      [](WebDevice& device, void* context) -> bool {
        return (*static_cast<Report*>(context))(device);
      },
      &report);
}

// Copies the page's code units into a string of the toolkit's own. A null pointer or a length of 0
// or less gives an empty text, so a replacement of 2 to 5 with length 0 asks for three code units
// to be replaced by nothing.
std::u16string textOf(const char16_t* text, std::int32_t length) {
  if (!text || length <= 0) return {};
  return {text, static_cast<std::size_t>(length)};
}

}  // namespace

extern "C" {

// Called once by the page's script when the module has started, before the engine runs.
EMSCRIPTEN_KEEPALIVE void nkb_web_install_device() {
  // A second call keeps the device there is: a new one would start with no peers and number them
  // from 1 again.
  if (!WebDevice::current()) WebDevice::install();
}

EMSCRIPTEN_KEEPALIVE std::int32_t nkb_web_user_replace(std::int32_t id, std::int32_t start,
                                                       std::int32_t end, const char16_t* text,
                                                       std::int32_t length) {
  // Capturing by reference works because toDevice runs the lambda before it returns. The device
  // puts the offsets in order, so 5 to 2 means the same as 2 to 5.
  return toDevice("userReplace", [&](WebDevice& device) {
    return device.userReplace(id, start, end, textOf(text, length));
  });
}

EMSCRIPTEN_KEEPALIVE std::int32_t nkb_web_set_marked_text(std::int32_t id, const char16_t* text,
                                                          std::int32_t length, std::int32_t start,
                                                          std::int32_t end) {
  return toDevice("setMarkedText", [&](WebDevice& device) {
    return device.setMarkedText(id, textOf(text, length), start, end);
  });
}

EMSCRIPTEN_KEEPALIVE void nkb_web_commit_marked_text(std::int32_t id) {
  // The result is dropped here: the page learns the outcome from the text that the peer sends
  // during the call.
  toDevice("commitMarkedText", [id](WebDevice& device) { return device.commitMarkedText(id); });
}

EMSCRIPTEN_KEEPALIVE std::int32_t nkb_web_commit_text(std::int32_t id, const char16_t* text,
                                                      std::int32_t length) {
  return toDevice("commitText",
                  [&](WebDevice& device) { return device.commitText(id, textOf(text, length)); });
}

EMSCRIPTEN_KEEPALIVE void nkb_web_press_return(std::int32_t id) {
  toDevice("pressReturn", [id](WebDevice& device) { return device.pressReturn(id); });
}

EMSCRIPTEN_KEEPALIVE void nkb_web_press_delete(std::int32_t id) {
  toDevice("pressDelete", [id](WebDevice& device) { return device.pressDelete(id); });
}

EMSCRIPTEN_KEEPALIVE void nkb_web_user_select(std::int32_t id, std::int32_t start,
                                              std::int32_t end) {
  toDevice("userSelect", [=](WebDevice& device) { return device.userSelect(id, start, end); });
}

EMSCRIPTEN_KEEPALIVE void nkb_web_user_dismiss(std::int32_t id) {
  toDevice("userDismiss", [id](WebDevice& device) { return device.userDismiss(id); });
}

// What the toolkit holds for input `id`, read by the page when an event needs it: its text (the
// input's own storage, valid until the next change; its length written to `length`), and its
// selection, marked range and length (`range`: start, end, marked start and end, -1 for none, and
// the text's length). Null and 0 for an input that has gone.
EMSCRIPTEN_KEEPALIVE const char16_t* nkb_web_toolkit_text(std::int32_t id, std::int32_t* length) {
  const auto device = WebDevice::current();
  const platform::TextInput* input = device ? device->inputWithId(id) : nullptr;
  if (!input) return nullptr;
  *length = static_cast<std::int32_t>(input->text().size());
  return input->text().data();
}

EMSCRIPTEN_KEEPALIVE std::int32_t nkb_web_toolkit_selection(std::int32_t id, std::int32_t* range) {
  const auto device = WebDevice::current();
  const platform::TextInput* input = device ? device->inputWithId(id) : nullptr;
  if (!input) return 0;
  const platform::TextRange selection = input->selectedTextRange();
  const platform::TextRange marked =
      input->markedTextRange().value_or(platform::TextRange{{-1}, {-1}});
  range[0] = selection.start.offset;
  range[1] = selection.end.offset;
  range[2] = marked.start.offset;
  range[3] = marked.end.offset;
  range[4] = static_cast<std::int32_t>(input->text().size());
  return 1;
}

EMSCRIPTEN_KEEPALIVE void nkb_web_keyboard_height_changed(double height) {
  // The device's method returns nothing, so the lambda supplies the true that toDevice expects.
  toDevice("keyboardHeightChanged", [height](WebDevice& device) {
    device.keyboardHeightChanged(height);
    return true;
  });
}

EMSCRIPTEN_KEEPALIVE void nkb_web_hardware_keyboard_changed(std::int32_t attached) {
  toDevice("hardwareKeyboardChanged", [attached](WebDevice& device) {
    device.hardwareKeyboardChanged(attached != 0);
    return true;
  });
}

EMSCRIPTEN_KEEPALIVE void nkb_web_timer_fired() {
  // Nothing here arms the timer again: that is left to the due-time observer that
  // WebDevice::install() sets up.
  toDevice("timerFired", [](WebDevice& device) {
    device.timerFired();
    return true;
  });
}

// `error` is UTF-8, or null when the browser stored the credential.
EMSCRIPTEN_KEEPALIVE void nkb_web_credential_stored(std::int32_t request, const char* error) {
  toDevice("credentialStored", [&](WebDevice& device) {
    // The null test has to come first, as a std::string can't be built from a null pointer. The
    // message is copied, so the page's buffer need not outlive the call.
    device.credentialRequestEnded(request,
                                  error ? std::optional<std::string>(error) : std::nullopt);
    return true;
  });
}
}
