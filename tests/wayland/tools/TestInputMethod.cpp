// nkb-wl-test-im: an input method of the tests' own over input-method-unstable-v2. It tells
// what the focused text input tells input methods, and sends edits on command.
//
// Answers, one JSON line each on standard output:
//   {"ready":true}                       bound to the seat as its input method
//   {"done":{"serial":N,"active":B,"purpose":P,"hint":H,"cause":C,
//            "surrounding":{"text":T,"cursor":K,"anchor":A}}}
//                                        the state the text input committed (cursor and anchor
//                                        count UTF-8 bytes, as the protocol does; "surrounding"
//                                        is null when the text input sent none with this commit)
//   {"rectangle":{"x":X,"y":Y,"width":W,"height":H}}
//                                        the text input's cursor rectangle, in the coordinates
//                                        of its surface (through an input popup surface)
//   {"unavailable":true}                 another input method holds the seat
//   {"sent":VERB}                        once the compositor has taken a command
// Commands, one a line on standard input (TEXT is the rest of the line, as UTF-8):
//   preedit TEXT      the composition, with the cursor at its end (empty TEXT clears it)
//   commit TEXT       commits TEXT, replacing the composition
//   delete B A        deletes B bytes before the cursor and A after it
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
#include "input-method-unstable-v2-client-protocol.h"

namespace {

using nkb::wayland_tools::printLine;
using nlohmann::json;

struct State {
  bool active = false;
  uint32_t purpose = 0;
  uint32_t hint = 0;
  uint32_t cause = 0;
  std::optional<json> surrounding;
};

struct InputMethod {
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  wl_seat* seat = nullptr;
  zwp_input_method_manager_v2* manager = nullptr;
  zwp_input_method_v2* method = nullptr;
  zwp_input_popup_surface_v2* popup = nullptr;
  State pending;
  uint32_t serial = 0;
  bool unavailable = false;
};

void activate(void* data, zwp_input_method_v2*) {
  // Activation starts from a clean state: what came before belongs to the old text input.
  auto* im = static_cast<InputMethod*>(data);
  im->pending = State{};
  im->pending.active = true;
}
void deactivate(void* data, zwp_input_method_v2*) {
  static_cast<InputMethod*>(data)->pending.active = false;
}
void surroundingText(void* data, zwp_input_method_v2*, const char* text, uint32_t cursor,
                     uint32_t anchor) {
  static_cast<InputMethod*>(data)->pending.surrounding =
      json{{"text", text ? text : ""}, {"cursor", cursor}, {"anchor", anchor}};
}
void textChangeCause(void* data, zwp_input_method_v2*, uint32_t cause) {
  static_cast<InputMethod*>(data)->pending.cause = cause;
}
void contentType(void* data, zwp_input_method_v2*, uint32_t hint, uint32_t purpose) {
  auto* im = static_cast<InputMethod*>(data);
  im->pending.hint = hint;
  im->pending.purpose = purpose;
}
void done(void* data, zwp_input_method_v2*) {
  auto* im = static_cast<InputMethod*>(data);
  ++im->serial;
  const State& state = im->pending;
  printLine({{"done",
              {{"serial", im->serial},
               {"active", state.active},
               {"purpose", state.purpose},
               {"hint", state.hint},
               {"cause", state.cause},
               {"surrounding", state.surrounding.value_or(json())}}}});
  // The surrounding text and the cause of a change hold for one `done` only; the content type
  // and activation stay until changed.
  im->pending.surrounding.reset();
  im->pending.cause = 0;  // zwp_text_input_v3.change_cause.input_method
}
void unavailable(void* data, zwp_input_method_v2*) {
  static_cast<InputMethod*>(data)->unavailable = true;
  printLine({{"unavailable", true}});
}
const zwp_input_method_v2_listener methodListener = {
    activate, deactivate, surroundingText, textChangeCause, contentType, done, unavailable};

void textInputRectangle(void*, zwp_input_popup_surface_v2*, int32_t x, int32_t y, int32_t width,
                        int32_t height) {
  printLine({{"rectangle", {{"x", x}, {"y", y}, {"width", width}, {"height", height}}}});
}
const zwp_input_popup_surface_v2_listener popupListener = {textInputRectangle};

void global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  auto* im = static_cast<InputMethod*>(data);
  auto bind = [&](const wl_interface* type, uint32_t version) {
    return wl_registry_bind(registry, name, type, version);
  };
  if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
    im->compositor = static_cast<wl_compositor*>(bind(&wl_compositor_interface, 4));
  } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
    im->shm = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
  } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !im->seat) {
    im->seat = static_cast<wl_seat*>(bind(&wl_seat_interface, 1));
  } else if (std::strcmp(interface, zwp_input_method_manager_v2_interface.name) == 0) {
    im->manager =
        static_cast<zwp_input_method_manager_v2*>(bind(&zwp_input_method_manager_v2_interface, 1));
  }
}
void globalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener registryListener = {global, globalRemove};

// A popup surface needs content to be shown; one transparent pixel is enough for the compositor
// to place it and so to tell where the cursor is.
bool createPopup(InputMethod& im) {
  int fd = memfd_create("nkb-wl-test-im", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, 4) != 0) return false;
  wl_shm_pool* pool = wl_shm_create_pool(im.shm, fd, 4);
  wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, 1, 1, 4, WL_SHM_FORMAT_ARGB8888);
  wl_shm_pool_destroy(pool);
  close(fd);
  wl_surface* surface = wl_compositor_create_surface(im.compositor);
  im.popup = zwp_input_method_v2_get_input_popup_surface(im.method, surface);
  zwp_input_popup_surface_v2_add_listener(im.popup, &popupListener, &im);
  wl_surface_attach(surface, buffer, 0, 0);
  wl_surface_commit(surface);
  return true;
}

void command(InputMethod& im, wl_display* display, const std::string& line) {
  std::string verb = line.substr(0, line.find(' '));
  std::string text = verb.size() < line.size() ? line.substr(verb.size() + 1) : std::string();
  if (verb.empty()) return;
  if (verb == "preedit") {
    auto end = static_cast<int32_t>(text.size());
    zwp_input_method_v2_set_preedit_string(im.method, text.c_str(), end, end);
  } else if (verb == "commit") {
    zwp_input_method_v2_commit_string(im.method, text.c_str());
  } else if (long before = -1, after = -1; verb == "delete" &&
                                           std::istringstream(text) >> before >> after &&
                                           before >= 0 && after >= 0) {
    zwp_input_method_v2_delete_surrounding_text(im.method, static_cast<uint32_t>(before),
                                                static_cast<uint32_t>(after));
  } else {
    printLine({{"error", "not a command: " + line}});
    return;
  }
  zwp_input_method_v2_commit(im.method, im.serial);
  wl_display_roundtrip(display);
  printLine({{"sent", verb}});
}

}  // namespace

int main() {
  wl_display* display = wl_display_connect(nullptr);
  if (!display) {
    std::cerr << "nkb-wl-test-im: no Wayland compositor (WAYLAND_DISPLAY)\n";
    return 1;
  }
  InputMethod im;
  wl_registry_add_listener(wl_display_get_registry(display), &registryListener, &im);
  wl_display_roundtrip(display);
  if (!im.compositor || !im.shm || !im.seat || !im.manager) {
    std::cerr << "nkb-wl-test-im: the compositor offers no input-method-v2 for a seat\n";
    return 1;
  }
  im.method = zwp_input_method_manager_v2_get_input_method(im.manager, im.seat);
  zwp_input_method_v2_add_listener(im.method, &methodListener, &im);
  if (!createPopup(im)) {
    std::perror("nkb-wl-test-im: shared memory");
    return 1;
  }
  wl_display_roundtrip(display);
  if (im.unavailable) return 1;
  printLine({{"ready", true}});
  int status = nkb::wayland_tools::runToolLoop(
      display, [&](const std::string& line) { command(im, display, line); });
  wl_display_disconnect(display);
  return status;
}
