// nkb-wl-text-probe: the smallest text-input-v3 client, a white toplevel that enables text input
// on command and prints what the input method sends. The tools' own test uses it to check the
// tapper and the test input method without the keyboard bridge, and it shows where an on-screen
// keyboard's keys are for a given content purpose.
//
// Commands, one a line on standard input:
//   enable PURPOSE HINT TEXT   enables text input (content purpose and hint as the protocol
//                              numbers them) with TEXT as surrounding text, the cursor at its end,
//                              and the cursor rectangle 10,20 30x40; waits for `enter` if needed
//   disable                    disables text input
// Answers, one JSON line each on standard output:
//   {"configure":{"width":W,"height":H}}  each toplevel configure (the first one maps it)
//   {"enter":true} / {"leave":true}       text-input focus
//   {"enabled":true} / {"disabled":true}  a command carried out
//   {"done":{"preedit":P,"commit":C,"delete":[B,A]}}
//                                         what one `done` of the input method brought
//   {"key":CODE,"pressed":B}              a wl_keyboard key (the evdev code)
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdint>
#include <cstring>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "ToolLoop.h"
#include "text-input-unstable-v3-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace {

using nkb::wayland_tools::printLine;
using nlohmann::json;

struct EnableRequest {
  uint32_t purpose = 0;
  uint32_t hint = 0;
  std::string text;
};

struct Probe {
  wl_display* display = nullptr;
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  wl_seat* seat = nullptr;
  wl_keyboard* keyboard = nullptr;
  xdg_wm_base* shell = nullptr;
  zwp_text_input_manager_v3* textInputs = nullptr;
  wl_surface* surface = nullptr;
  xdg_surface* shellSurface = nullptr;
  xdg_toplevel* toplevel = nullptr;
  zwp_text_input_v3* textInput = nullptr;
  bool entered = false;
  std::optional<EnableRequest> waiting;
  json pending = json::object();
};

void global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  auto* probe = static_cast<Probe*>(data);
  auto bind = [&](const wl_interface* type, uint32_t version) {
    return wl_registry_bind(registry, name, type, version);
  };
  if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
    probe->compositor = static_cast<wl_compositor*>(bind(&wl_compositor_interface, 4));
  } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
    probe->shm = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
  } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !probe->seat) {
    probe->seat = static_cast<wl_seat*>(bind(&wl_seat_interface, 1));
  } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
    probe->shell = static_cast<xdg_wm_base*>(bind(&xdg_wm_base_interface, 1));
  } else if (std::strcmp(interface, zwp_text_input_manager_v3_interface.name) == 0) {
    probe->textInputs =
        static_cast<zwp_text_input_manager_v3*>(bind(&zwp_text_input_manager_v3_interface, 1));
  }
}
void globalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener registryListener = {global, globalRemove};

void ping(void*, xdg_wm_base* shell, uint32_t serial) {
  xdg_wm_base_pong(shell, serial);
}
const xdg_wm_base_listener shellListener = {ping};

// Fills the surface with white at the configured size.
void draw(Probe& probe, int32_t width, int32_t height) {
  int32_t stride = width * 4;
  auto size = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
  int fd = memfd_create("nkb-wl-text-probe", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, static_cast<off_t>(size)) != 0) {
    std::perror("nkb-wl-text-probe: shared memory");
    std::exit(1);
  }
  void* pixels = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  std::memset(pixels, 0xff, size);
  munmap(pixels, size);
  wl_shm_pool* pool = wl_shm_create_pool(probe.shm, fd, static_cast<int32_t>(size));
  wl_buffer* buffer =
      wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
  wl_shm_pool_destroy(pool);
  close(fd);
  wl_surface_attach(probe.surface, buffer, 0, 0);
  wl_surface_damage(probe.surface, 0, 0, width, height);
  wl_surface_commit(probe.surface);
}

int32_t configuredWidth = 0, configuredHeight = 0;

void toplevelConfigure(void*, xdg_toplevel*, int32_t width, int32_t height, wl_array*) {
  configuredWidth = width > 0 ? width : 320;
  configuredHeight = height > 0 ? height : 240;
}
void toplevelClose(void*, xdg_toplevel*) {}
// Bound at version 1: configure_bounds and wm_capabilities never come.
const xdg_toplevel_listener toplevelListener = {toplevelConfigure, toplevelClose, nullptr, nullptr};

void surfaceConfigure(void* data, xdg_surface* shellSurface, uint32_t serial) {
  auto* probe = static_cast<Probe*>(data);
  xdg_surface_ack_configure(shellSurface, serial);
  draw(*probe, configuredWidth, configuredHeight);
  printLine({{"configure", {{"width", configuredWidth}, {"height", configuredHeight}}}});
}
const xdg_surface_listener surfaceListener = {surfaceConfigure};

void enable(Probe& probe, const EnableRequest& request) {
  zwp_text_input_v3_enable(probe.textInput);
  zwp_text_input_v3_set_content_type(probe.textInput, request.hint, request.purpose);
  auto end = static_cast<int32_t>(request.text.size());
  zwp_text_input_v3_set_surrounding_text(probe.textInput, request.text.c_str(), end, end);
  zwp_text_input_v3_set_cursor_rectangle(probe.textInput, 10, 20, 30, 40);
  zwp_text_input_v3_commit(probe.textInput);
  printLine({{"enabled", true}});
}

void enter(void* data, zwp_text_input_v3*, wl_surface*) {
  auto* probe = static_cast<Probe*>(data);
  probe->entered = true;
  printLine({{"enter", true}});
  if (probe->waiting) {
    enable(*probe, *probe->waiting);
    probe->waiting.reset();
  }
}
void leave(void* data, zwp_text_input_v3*, wl_surface*) {
  static_cast<Probe*>(data)->entered = false;
  printLine({{"leave", true}});
}
void preeditString(void* data, zwp_text_input_v3*, const char* text, int32_t, int32_t) {
  static_cast<Probe*>(data)->pending["preedit"] = text ? text : "";
}
void commitString(void* data, zwp_text_input_v3*, const char* text) {
  static_cast<Probe*>(data)->pending["commit"] = text ? text : "";
}
void deleteSurroundingText(void* data, zwp_text_input_v3*, uint32_t before, uint32_t after) {
  static_cast<Probe*>(data)->pending["delete"] = {before, after};
}
void done(void* data, zwp_text_input_v3*, uint32_t) {
  auto* probe = static_cast<Probe*>(data);
  printLine({{"done", probe->pending}});
  probe->pending = json::object();
}
const zwp_text_input_v3_listener textInputListener = {
    enter, leave, preeditString, commitString, deleteSurroundingText, done};

void keymap(void*, wl_keyboard*, uint32_t, int32_t fd, uint32_t) {
  close(fd);
}
void keyboardEnter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}
void keyboardLeave(void*, wl_keyboard*, uint32_t, wl_surface*) {}
void key(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t code, uint32_t state) {
  printLine({{"key", code}, {"pressed", state == WL_KEYBOARD_KEY_STATE_PRESSED}});
}
void modifiers(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
// The seat is bound at version 1: repeat_info never comes.
const wl_keyboard_listener keyboardListener = {keymap, keyboardEnter, keyboardLeave,
                                               key,    modifiers,     nullptr};

void capabilities(void* data, wl_seat* seat, uint32_t caps) {
  auto* probe = static_cast<Probe*>(data);
  if ((caps & WL_SEAT_CAPABILITY_KEYBOARD) && !probe->keyboard) {
    probe->keyboard = wl_seat_get_keyboard(seat);
    wl_keyboard_add_listener(probe->keyboard, &keyboardListener, probe);
  }
}
void seatName(void*, wl_seat*, const char*) {}
const wl_seat_listener seatListener = {capabilities, seatName};

void command(Probe& probe, const std::string& line) {
  std::istringstream words(line);
  std::string verb;
  if (!(words >> verb)) return;
  EnableRequest request;
  if (verb == "enable" && words >> request.purpose >> request.hint) {
    std::getline(words >> std::ws, request.text);
    if (probe.entered) {
      enable(probe, request);
    } else {
      probe.waiting = request;
    }
  } else if (verb == "disable") {
    zwp_text_input_v3_disable(probe.textInput);
    zwp_text_input_v3_commit(probe.textInput);
    printLine({{"disabled", true}});
  } else {
    printLine({{"error", "not a command: " + line}});
  }
}

}  // namespace

int main() {
  Probe probe;
  probe.display = wl_display_connect(nullptr);
  if (!probe.display) {
    std::cerr << "nkb-wl-text-probe: no Wayland compositor (WAYLAND_DISPLAY)\n";
    return 1;
  }
  wl_registry_add_listener(wl_display_get_registry(probe.display), &registryListener, &probe);
  wl_display_roundtrip(probe.display);
  if (!probe.compositor || !probe.shm || !probe.seat || !probe.shell || !probe.textInputs) {
    std::cerr << "nkb-wl-text-probe: the compositor lacks a global this probe needs\n";
    return 1;
  }
  xdg_wm_base_add_listener(probe.shell, &shellListener, &probe);
  wl_seat_add_listener(probe.seat, &seatListener, &probe);
  probe.surface = wl_compositor_create_surface(probe.compositor);
  // The text input exists before the surface is mapped: made later, it would never get `enter`.
  probe.textInput = zwp_text_input_manager_v3_get_text_input(probe.textInputs, probe.seat);
  zwp_text_input_v3_add_listener(probe.textInput, &textInputListener, &probe);
  probe.shellSurface = xdg_wm_base_get_xdg_surface(probe.shell, probe.surface);
  xdg_surface_add_listener(probe.shellSurface, &surfaceListener, &probe);
  probe.toplevel = xdg_surface_get_toplevel(probe.shellSurface);
  xdg_toplevel_add_listener(probe.toplevel, &toplevelListener, &probe);
  wl_surface_commit(probe.surface);
  int status = nkb::wayland_tools::runToolLoop(
      probe.display, [&](const std::string& line) { command(probe, line); });
  wl_display_disconnect(probe.display);
  return status;
}
