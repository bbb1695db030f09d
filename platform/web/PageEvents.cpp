// The entry points that the page's script calls (nkb_web.js): the user's actions in the DOM
// peers and the page's reports, handed to the web device. No exception crosses into the page: a
// failure is logged and the event dropped.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include "platform/Environment.h"
#include "platform/web/WebDevice.h"

namespace {

using platform::web::WebDevice;

// One event for the device, if there is one: 1 when `report` answers true. The only place that
// catches, so that each entry point below carries its call and not its own copy of the handlers.
std::int32_t deliver(const char* name, bool (*report)(WebDevice&, void*), void* context) {
  try {
    if (auto device = WebDevice::current()) return report(*device, context) ? 1 : 0;
  } catch (const std::exception& error) {
    platform::Environment::current().log().write(std::string("web device: ") + name +
                                                 " failed: " + error.what());
  } catch (...) {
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

std::u16string textOf(const char16_t* text, std::int32_t length) {
  if (!text || length <= 0) return {};
  return {text, static_cast<std::size_t>(length)};
}

}  // namespace

extern "C" {

// Called once by the page's script when the module has started, before the engine runs.
EMSCRIPTEN_KEEPALIVE void nkb_web_install_device() {
  if (!WebDevice::current()) WebDevice::install();
}

EMSCRIPTEN_KEEPALIVE std::int32_t nkb_web_user_replace(std::int32_t id, std::int32_t start,
                                                       std::int32_t end, const char16_t* text,
                                                       std::int32_t length) {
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

EMSCRIPTEN_KEEPALIVE void nkb_web_keyboard_height_changed(double height) {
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
  toDevice("timerFired", [](WebDevice& device) {
    device.timerFired();
    return true;
  });
}

// `error` is UTF-8, or null when the browser stored the credential.
EMSCRIPTEN_KEEPALIVE void nkb_web_credential_stored(std::int32_t request, const char* error) {
  toDevice("credentialStored", [&](WebDevice& device) {
    device.credentialRequestEnded(request,
                                  error ? std::optional<std::string>(error) : std::nullopt);
    return true;
  });
}
}
