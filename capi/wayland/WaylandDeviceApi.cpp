// The Wayland device's C functions: each acts on the device that the last nkb_wayland_install
// made; without one they do nothing.
#include <string>

#include "capi/core/AbiGuard.h"
#include "capi/core/AbiText.h"
#include "capi/core/DeviceHooks.h"
#include "capi/wayland/WaylandSnapshot.h"
#include "nkb/nkb_wayland.h"
#include "platform/Environment.h"
#include "platform/wayland/WaylandDevice.h"

using nkb::abi::guarded;
using platform::wayland::WaylandDevice;

extern "C" {

// The answer is whether text input is available, so false can also come back with a device in
// place. A null display or surface is logged and leaves the current device alone.
bool nkb_wayland_install(struct wl_display* display, struct wl_surface* surface) {
  return guarded("nkb_wayland_install", false, [&] {
    if (!display || !surface) {
      platform::Environment::current().log().write(
          "nkb_wayland_install: the display and the surface are required");
      return false;
    }
    const auto device = WaylandDevice::install(display, surface);
    // A fresh process: a bridge made before it has lost its window.
    nkb::abi::forgetBridge();
    // The callback captures nothing: it asks about the bridge when it is called, so it stays right
    // when the bridge is replaced later.
    device->setUserEditsWait([] { return nkb::abi::requestInProgress(); });
    return device->textInputAvailable();
  });
}

void nkb_wayland_uninstall(void) {
  guarded("nkb_wayland_uninstall", [] { WaylandDevice::uninstall(); });
}

int nkb_wayland_get_fd(void) {
  // A caller must test for -1 before polling, since it stands for no device.
  return guarded("nkb_wayland_get_fd", -1, [] {
    const auto device = WaylandDevice::current();
    return device ? device->fd() : -1;
  });
}

void nkb_wayland_dispatch(void) {
  guarded("nkb_wayland_dispatch", [] {
    if (const auto device = WaylandDevice::current()) device->dispatch();
  });
}

void nkb_wayland_surface_configured(int32_t width, int32_t height, int32_t scale) {
  guarded("nkb_wayland_surface_configured", [&] {
    if (const auto device = WaylandDevice::current())
      device->surfaceConfigured(width, height, scale);
  });
}

void nkb_wayland_set_app_domain(const char* domain) {
  guarded("nkb_wayland_set_app_domain", [&] {
    // A null domain is passed on as an empty string.
    if (const auto device = WaylandDevice::current()) device->setAppDomain(domain ? domain : "");
  });
}

char* nkb_wayland_snapshot(void) {
  // The dump is one line with UTF-8 left unescaped. Invalid UTF-8, which a field's text may hold,
  // becomes the replacement character instead of throwing. The cast gives the fallback the
  // function's return type, which a bare nullptr lacks.
  return guarded("nkb_wayland_snapshot", static_cast<char*>(nullptr), [] {
    return nkb::abi::copyOut(platform::wayland::waylandSnapshot().dump(
        -1, ' ', false, nlohmann::json::error_handler_t::replace));
  });
}

}  // extern "C"
