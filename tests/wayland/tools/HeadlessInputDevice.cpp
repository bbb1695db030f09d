// libnkb-wl-headless-input.so, preloaded into a wlroots 0.15 compositor (phoc) run on the headless
// backend: once the backend has started, it adds a headless keyboard device to it. phoc makes its
// seat only when an input device appears, and the headless backend brings none of its own; without
// a seat, clients such as squeekboard have nothing to bind. The keyboard never types: keys come
// from the tests' virtual devices, which join that seat.
//
// It wraps wlr_backend_start and finds the rest of wlroots in the compositor's own process, so it
// needs no wlroots headers: the few declarations below are of wlroots 0.15's interface.
#include <dlfcn.h>

#include <cstdio>

struct wlr_backend;
struct wlr_input_device;

namespace {

constexpr int keyboardDeviceType = 0;  // WLR_INPUT_DEVICE_KEYBOARD

using StartFunction = bool (*)(wlr_backend*);
using IsFunction = bool (*)(wlr_backend*);
using EachFunction = void (*)(wlr_backend*, void (*)(wlr_backend*, void*), void*);
using AddFunction = wlr_input_device* (*)(wlr_backend*, int);

template <typename Function>
Function find(void* handle, const char* name) {
  return reinterpret_cast<Function>(dlsym(handle, name));
}

void addKeyboard(wlr_backend* backend, void* added) {
  static const auto isHeadless = find<IsFunction>(RTLD_DEFAULT, "wlr_backend_is_headless");
  static const auto addDevice = find<AddFunction>(RTLD_DEFAULT, "wlr_headless_add_input_device");
  if (!isHeadless || !addDevice || !isHeadless(backend)) return;
  if (addDevice(backend, keyboardDeviceType)) *static_cast<bool*>(added) = true;
}

}  // namespace

extern "C" bool wlr_backend_start(wlr_backend* backend) {
  static const auto start = find<StartFunction>(RTLD_NEXT, "wlr_backend_start");
  if (!start) {
    std::fputs("nkb-wl-headless-input: no wlr_backend_start in this process\n", stderr);
    return false;
  }
  if (!start(backend)) return false;
  bool added = false;
  const auto isMulti = find<IsFunction>(RTLD_DEFAULT, "wlr_backend_is_multi");
  const auto forEach = find<EachFunction>(RTLD_DEFAULT, "wlr_multi_for_each_backend");
  if (isMulti && forEach && isMulti(backend)) {
    forEach(backend, addKeyboard, &added);
  } else {
    addKeyboard(backend, &added);
  }
  if (!added)
    std::fputs("nkb-wl-headless-input: no headless backend to add a keyboard to\n", stderr);
  return true;
}
