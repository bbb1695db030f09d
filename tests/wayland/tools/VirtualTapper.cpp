// nkb-wl-tap: taps the screen with a virtual pointer (zwlr_virtual_pointer_v1), as a finger taps
// an on-screen keyboard's key. Positions are the output's pixels.
//
// Commands, one a line on standard input:
//   tap X Y     moves the pointer to (X, Y), presses and releases the left button
// Answers, one JSON line each on standard output:
//   {"ready":{"width":W,"height":H}}   once the pointer exists (the seat then has a pointer, so
//                                      clients have bound theirs before the first tap)
//   {"tapped":[X,Y]}                   once the compositor has taken the tap
//   {"error":"..."}                    for a command it does not understand
#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <sstream>

#include "ToolLoop.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace {

using nkb::wayland_tools::printLine;

struct Tapper {
  wl_seat* seat = nullptr;
  wl_output* output = nullptr;
  zwlr_virtual_pointer_manager_v1* manager = nullptr;
  zwlr_virtual_pointer_v1* pointer = nullptr;
  int32_t width = 0;
  int32_t height = 0;
};

uint32_t nowMilliseconds() {
  auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void outputMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
  auto* tapper = static_cast<Tapper*>(data);
  if (flags & WL_OUTPUT_MODE_CURRENT) {
    tapper->width = width;
    tapper->height = height;
  }
}
void outputGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
                    const char*, int32_t) {}
void outputDone(void*, wl_output*) {}
void outputScale(void*, wl_output*, int32_t) {}
// Bound at version 2: the name and description events (version 4) never come.
const wl_output_listener outputListener = {outputGeometry, outputMode, outputDone,
                                           outputScale,    nullptr,    nullptr};

void global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  auto* tapper = static_cast<Tapper*>(data);
  if (std::strcmp(interface, wl_seat_interface.name) == 0 && !tapper->seat) {
    tapper->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  } else if (std::strcmp(interface, wl_output_interface.name) == 0 && !tapper->output) {
    tapper->output =
        static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 2));
    wl_output_add_listener(tapper->output, &outputListener, tapper);
  } else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
    tapper->manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
  }
}
void globalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener registryListener = {global, globalRemove};

void tap(Tapper& tapper, wl_display* display, uint32_t x, uint32_t y) {
  auto width = static_cast<uint32_t>(tapper.width);
  auto height = static_cast<uint32_t>(tapper.height);
  zwlr_virtual_pointer_v1_motion_absolute(tapper.pointer, nowMilliseconds(), x, y, width, height);
  zwlr_virtual_pointer_v1_frame(tapper.pointer);
  zwlr_virtual_pointer_v1_button(tapper.pointer, nowMilliseconds(), BTN_LEFT,
                                 WL_POINTER_BUTTON_STATE_PRESSED);
  zwlr_virtual_pointer_v1_frame(tapper.pointer);
  zwlr_virtual_pointer_v1_button(tapper.pointer, nowMilliseconds(), BTN_LEFT,
                                 WL_POINTER_BUTTON_STATE_RELEASED);
  zwlr_virtual_pointer_v1_frame(tapper.pointer);
  wl_display_roundtrip(display);
  printLine({{"tapped", {x, y}}});
}

void command(Tapper& tapper, wl_display* display, const std::string& line) {
  std::istringstream words(line);
  std::string verb;
  if (!(words >> verb)) return;
  long x = -1, y = -1;
  if (verb == "tap" && words >> x >> y && x >= 0 && y >= 0 && x < tapper.width &&
      y < tapper.height) {
    tap(tapper, display, static_cast<uint32_t>(x), static_cast<uint32_t>(y));
  } else {
    printLine({{"error", "not a command, or a point off the output: " + line}});
  }
}

}  // namespace

int main() {
  wl_display* display = wl_display_connect(nullptr);
  if (!display) {
    std::cerr << "nkb-wl-tap: no Wayland compositor (WAYLAND_DISPLAY)\n";
    return 1;
  }
  Tapper tapper;
  wl_registry_add_listener(wl_display_get_registry(display), &registryListener, &tapper);
  wl_display_roundtrip(display);
  wl_display_roundtrip(display);
  if (!tapper.seat || !tapper.manager || tapper.width <= 0) {
    std::cerr << "nkb-wl-tap: the compositor offers no seat, output or virtual pointer\n";
    return 1;
  }
  tapper.pointer =
      zwlr_virtual_pointer_manager_v1_create_virtual_pointer(tapper.manager, tapper.seat);
  wl_display_roundtrip(display);
  printLine({{"ready", {{"width", tapper.width}, {"height", tapper.height}}}});
  int status = nkb::wayland_tools::runToolLoop(
      display, [&](const std::string& line) { command(tapper, display, line); });
  zwlr_virtual_pointer_v1_destroy(tapper.pointer);
  wl_display_disconnect(display);
  return status;
}
