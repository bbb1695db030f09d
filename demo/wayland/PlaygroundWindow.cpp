/*
 * Turns compositor events into calls on a PlaygroundWindow and sends cairo frames back as
 * shared-memory buffers. The free functions below are C listeners: they recover the window from
 * their data pointer and forward to its public methods. create() has to come first, then map(),
 * whose commit makes the compositor send the first configure. That configure sets the size, and
 * until then present() returns without drawing. Pointer positions are stored as they arrive,
 * because a click is reported without one.
 */
#include "demo/wayland/PlaygroundWindow.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstring>

#include "xdg-shell-client-protocol.h"

namespace nkb::demo {
namespace {

// The listeners that call this were added with the window's `this` as data, so the window must not
// move or die while they can still fire.
PlaygroundWindow& self(void* data) {
  return *static_cast<PlaygroundWindow*>(data);
}

void onGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t) {
  self(data).global(registry, name, interface);
}
// Ignored, but present: libwayland aborts when an event arrives for a null listener slot, so
// events of no interest get an empty handler.
void onGlobalRemove(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener registryListener = {onGlobal, onGlobalRemove};

// The pong must carry the ping's serial; a client that doesn't answer may be treated as hung.
void onPing(void*, xdg_wm_base* base, std::uint32_t serial) {
  xdg_wm_base_pong(base, serial);
}
const xdg_wm_base_listener wmBaseListener = {onPing};

// Only stores the size. The xdg_surface configure that follows ends the sequence and puts it to
// use.
void onToplevelConfigure(void* data, xdg_toplevel*, std::int32_t width, std::int32_t height,
                         wl_array*) {
  self(data).toplevelConfigure(width, height);
}
void onToplevelClose(void* data, xdg_toplevel*) {
  self(data).close();
}
// Bound at version 1: configure_bounds and wm_capabilities never come.
const xdg_toplevel_listener toplevelListener = {onToplevelConfigure, onToplevelClose, nullptr,
                                                nullptr};

// The ack goes first because surfaceConfigure runs the owner's callback, and a frame for this size
// may only be committed after the ack.
void onSurfaceConfigure(void* data, xdg_surface* surface, std::uint32_t serial) {
  xdg_surface_ack_configure(surface, serial);
  self(data).surfaceConfigure(serial);
}
const xdg_surface_listener surfaceListener = {onSurfaceConfigure};

void onCapabilities(void* data, wl_seat*, std::uint32_t capabilities) {
  self(data).seatCapabilities(capabilities);
}
void onSeatName(void*, wl_seat*, const char*) {}
const wl_seat_listener seatListener = {onCapabilities, onSeatName};

// Entering counts as a move, so a click made before any motion event still lands at the right
// place.
void onPointerEnter(void* data, wl_pointer*, std::uint32_t, wl_surface*, wl_fixed_t x,
                    wl_fixed_t y) {
  self(data).pointerMoved(wl_fixed_to_double(x), wl_fixed_to_double(y));
}
void onPointerLeave(void*, wl_pointer*, std::uint32_t, wl_surface*) {}
void onPointerMotion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
  self(data).pointerMoved(wl_fixed_to_double(x), wl_fixed_to_double(y));
}
// Any button counts. The event has no coordinates, so -1 tells tap() to use the last stored
// pointer position.
void onPointerButton(void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t,
                     std::uint32_t state) {
  // A tap is the release, as a finger's tap ends.
  if (state == WL_POINTER_BUTTON_STATE_RELEASED) self(data).tap(-1, -1);
}
void onPointerAxis(void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {}
// The seat is bound at version 1: the pointer's frame and axis details never come.
const wl_pointer_listener pointerListener = {
    onPointerEnter, onPointerLeave, onPointerMotion, onPointerButton, onPointerAxis,
    nullptr,        nullptr,        nullptr,         nullptr,         nullptr};

// A touch taps where it lands: the down event carries a position, the up event has none.
void onTouchDown(void* data, wl_touch*, std::uint32_t, std::uint32_t, wl_surface*, std::int32_t,
                 wl_fixed_t x, wl_fixed_t y) {
  self(data).tap(wl_fixed_to_double(x), wl_fixed_to_double(y));
}
void onTouchUp(void*, wl_touch*, std::uint32_t, std::uint32_t, std::int32_t) {}
void onTouchMotion(void*, wl_touch*, std::uint32_t, std::int32_t, wl_fixed_t, wl_fixed_t) {}
void onTouchFrame(void*, wl_touch*) {}
void onTouchCancel(void*, wl_touch*) {}
// The two null slots are shape and orientation, which need version 6 of the seat; it is bound at
// version 1.
const wl_touch_listener touchListener = {onTouchDown,   onTouchUp, onTouchMotion, onTouchFrame,
                                         onTouchCancel, nullptr,   nullptr};

// Each buffer serves one frame, so it is destroyed here, once the compositor has finished reading
// it.
void onBufferRelease(void*, wl_buffer* buffer) {
  wl_buffer_destroy(buffer);
}
const wl_buffer_listener bufferListener = {onBufferRelease};

}  // namespace

bool PlaygroundWindow::create(wl_display* display, Configured configured, Tapped tapped) {
  display_ = display;
  configured_ = std::move(configured);
  tapped_ = std::move(tapped);
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &registryListener, this);
  // Blocks until the compositor has announced its globals; global() runs inside this call and
  // fills the pointers tested next.
  wl_display_roundtrip(display);
  if (!compositor_ || !shm_ || !wmBase_) return false;
  xdg_wm_base_add_listener(wmBase_, &wmBaseListener, this);
  // A seat is optional: without one the window still shows but gets no taps.
  if (seat_) wl_seat_add_listener(seat_, &seatListener, this);
  surface_ = wl_compositor_create_surface(compositor_);
  xdgSurface_ = xdg_wm_base_get_xdg_surface(wmBase_, surface_);
  xdg_surface_add_listener(xdgSurface_, &surfaceListener, this);
  toplevel_ = xdg_surface_get_toplevel(xdgSurface_);
  xdg_toplevel_add_listener(toplevel_, &toplevelListener, this);
  xdg_toplevel_set_title(toplevel_, "Keyboard bridge playground");
  xdg_toplevel_set_app_id(toplevel_, "nkb.playground");
  return true;
}

// No buffer may be attached yet: xdg-shell makes it a protocol error to attach one before the
// first configure.
void PlaygroundWindow::map() {
  wl_surface_commit(surface_);
}

// Goes from the role inwards, toplevel, xdg_surface, then wl_surface, as xdg-shell requires. The
// display must still be connected. Clearing the pointers makes a second call do nothing.
void PlaygroundWindow::destroy() {
  if (pointer_) wl_pointer_destroy(pointer_);
  if (touch_) wl_touch_destroy(touch_);
  if (toplevel_) xdg_toplevel_destroy(toplevel_);
  if (xdgSurface_) xdg_surface_destroy(xdgSurface_);
  if (surface_) wl_surface_destroy(surface_);
  pointer_ = nullptr;
  touch_ = nullptr;
  toplevel_ = nullptr;
  xdgSurface_ = nullptr;
  surface_ = nullptr;
}

void PlaygroundWindow::global(wl_registry* registry, std::uint32_t name, const char* interface) {
  auto bind = [&](const wl_interface* type, std::uint32_t version) {
    return wl_registry_bind(registry, name, type, version);
  };
  if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
    compositor_ = static_cast<wl_compositor*>(bind(&wl_compositor_interface, 4));
  } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
    shm_ = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
  } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !seat_) {
    // The first seat announced is kept; further ones match no branch and are ignored.
    seat_ = static_cast<wl_seat*>(bind(&wl_seat_interface, 1));
  } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
    wmBase_ = static_cast<xdg_wm_base*>(bind(&xdg_wm_base_interface, 1));
  }
}

// This event can come again when devices change, so the null checks keep one pointer and one touch
// object.
void PlaygroundWindow::seatCapabilities(std::uint32_t capabilities) {
  if ((capabilities & WL_SEAT_CAPABILITY_POINTER) && !pointer_) {
    pointer_ = wl_seat_get_pointer(seat_);
    wl_pointer_add_listener(pointer_, &pointerListener, this);
  }
  if ((capabilities & WL_SEAT_CAPABILITY_TOUCH) && !touch_) {
    touch_ = wl_seat_get_touch(seat_);
    wl_touch_add_listener(touch_, &touchListener, this);
  }
}

void PlaygroundWindow::toplevelConfigure(std::int32_t width, std::int32_t height) {
  pendingWidth_ = width;
  pendingHeight_ = height;
}

void PlaygroundWindow::surfaceConfigure(std::uint32_t) {
  // 0 leaves the size to the client: a phone-shaped window.
  width_ = pendingWidth_ > 0 ? pendingWidth_ : (width_ > 0 ? width_ : 480);
  // Each side is settled on its own: a first configure of 0x0 gives 480x900, and a later 1024x0
  // gives 1024x900.
  height_ = pendingHeight_ > 0 ? pendingHeight_ : (height_ > 0 ? height_ : 900);
  configured_(width_, height_);
}

void PlaygroundWindow::pointerMoved(double x, double y) {
  pointerX_ = x;
  pointerY_ = y;
}

// A negative x stands for the stored pointer position; y is then ignored too.
void PlaygroundWindow::tap(double x, double y) {
  if (x < 0) {
    x = pointerX_;
    y = pointerY_;
  }
  tapped_(x, y);
}

void PlaygroundWindow::present(
    const std::function<void(cairo_t*, std::int32_t, std::int32_t)>& paint) {
  if (width_ <= 0 || height_ <= 0) return;
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width_);
  // For 480x900 the stride is 1920 bytes, 4 per pixel, and the size 1,728,000.
  const auto size = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height_);
  const int fd = memfd_create("nkb-playground", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, static_cast<off_t>(size)) != 0) {
    if (fd >= 0) ::close(fd);
    return;
  }
  void* pixels = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (pixels == MAP_FAILED) {
    ::close(fd);
    return;
  }
  cairo_surface_t* image = cairo_image_surface_create_for_data(
      static_cast<unsigned char*>(pixels), CAIRO_FORMAT_ARGB32, width_, height_, stride);
  cairo_t* cr = cairo_create(image);
  paint(cr, width_, height_);
  cairo_destroy(cr);
  // Pending drawing has to reach the pixels, and cairo has to let go of them, before they are
  // unmapped. The contents stay in the memory file behind fd.
  cairo_surface_flush(image);
  cairo_surface_destroy(image);
  munmap(pixels, size);

  wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, static_cast<std::int32_t>(size));
  wl_buffer* buffer =
      wl_shm_pool_create_buffer(pool, 0, width_, height_, stride, WL_SHM_FORMAT_ARGB8888);
  // The buffer keeps the pool's memory alive, so neither the pool nor our descriptor is needed
  // after this.
  wl_shm_pool_destroy(pool);
  ::close(fd);
  wl_buffer_add_listener(buffer, &bufferListener, nullptr);
  // Attach and damage are only pending state; the commit applies both at once.
  wl_surface_attach(surface_, buffer, 0, 0);
  wl_surface_damage(surface_, 0, 0, width_, height_);
  wl_surface_commit(surface_);
}

}  // namespace nkb::demo
