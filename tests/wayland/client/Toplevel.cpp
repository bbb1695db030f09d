/*
 * Opens a plain xdg-shell window and keeps its buffer at the size the compositor asks for.
 * create() binds the globals and builds the surface with its roles, and map() makes the first
 * commit, which the compositor answers with a configure. Toplevel configures store a proposed
 * size; the surface configure that follows settles it, reports it, redraws if needed and commits.
 * The C listeners carry the object as their data pointer, so it must stay at the same address
 * while they are in use.
 */
#include "Toplevel.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstring>

#include "xdg-shell-client-protocol.h"

namespace {

constexpr int32_t kDefaultWidth = 360;
constexpr int32_t kDefaultHeight = 640;
constexpr uint32_t kBackground = 0xff2e3440;  // ARGB

Toplevel& self(void* data) {
  return *static_cast<Toplevel*>(data);
}

// Globals are bound once as they are announced; their later removal is ignored.
const wl_registry_listener kRegistryListener = {
    [](void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
      self(data).global(registry, name, interface, version);
    },
    [](void*, wl_registry*, uint32_t) {},
};

// The compositor pings to see whether the client still responds; the pong must return the same
// serial.
const xdg_wm_base_listener kWmBaseListener = {
    [](void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); },
};

const xdg_surface_listener kXdgSurfaceListener = {
    [](void* data, xdg_surface*, uint32_t serial) { self(data).surfaceConfigure(serial); },
};

// Of these events only the size is acted on; close, bounds and capabilities are accepted and
// ignored.
const xdg_toplevel_listener kToplevelListener = {
    [](void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array*) {
      self(data).toplevelConfigure(width, height);
    },
    [](void*, xdg_toplevel*) {},
    [](void*, xdg_toplevel*, int32_t, int32_t) {},
    [](void*, xdg_toplevel*, wl_array*) {},
};

// The compositor sends release once it no longer reads the buffer, so that is the moment to
// destroy it.
const wl_buffer_listener kBufferListener = {
    [](void*, wl_buffer* buffer) { wl_buffer_destroy(buffer); },
};

}  // namespace

bool Toplevel::create(wl_display* display, Configured configured) {
  display_ = display;
  configured_ = std::move(configured);
  registry_ = wl_display_get_registry(display_);
  wl_registry_add_listener(registry_, &kRegistryListener, this);
  // Globals are announced by events, so the round trip is what fills the three pointers tested
  // next.
  wl_display_roundtrip(display_);
  if (!compositor_ || !shm_ || !wmBase_) return false;
  xdg_wm_base_add_listener(wmBase_, &kWmBaseListener, this);
  surface_ = wl_compositor_create_surface(compositor_);
  xdgSurface_ = xdg_wm_base_get_xdg_surface(wmBase_, surface_);
  xdg_surface_add_listener(xdgSurface_, &kXdgSurfaceListener, this);
  toplevel_ = xdg_surface_get_toplevel(xdgSurface_);
  xdg_toplevel_add_listener(toplevel_, &kToplevelListener, this);
  xdg_toplevel_set_title(toplevel_, "nkb test client");
  xdg_toplevel_set_app_id(toplevel_, "nkb.test.client");
  return true;
}

void Toplevel::map() {
  // No buffer is attached yet: xdg-shell requires this empty commit and a configure before the
  // first content.
  wl_surface_commit(surface_);
  wl_display_flush(display_);
}

void Toplevel::global(wl_registry* registry, uint32_t name, const char* interface,
                      uint32_t version) {
  if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
    // Binding above the announced version is a protocol error, hence the minimum: a compositor
    // offering 6 is bound at 4, one offering 3 at 3.
    compositor_ = static_cast<wl_compositor*>(
        wl_registry_bind(registry, name, &wl_compositor_interface, std::min(version, 4u)));
  } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
    shm_ = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
    wmBase_ =
        static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
  }
}

// Nothing is applied here, since these values take effect with the surface configure that closes
// the sequence.
void Toplevel::toplevelConfigure(int32_t width, int32_t height) {
  pendingWidth_ = width;
  pendingHeight_ = height;
}

void Toplevel::surfaceConfigure(uint32_t serial) {
  xdg_surface_ack_configure(xdgSurface_, serial);
  // Zero means the client may choose. A first 0 by 0 gives 360 by 640; after 800 by 600, another 0
  // by 0 keeps 800 by 600.
  const int32_t width = pendingWidth_ > 0 ? pendingWidth_ : (width_ > 0 ? width_ : kDefaultWidth);
  const int32_t height =
      pendingHeight_ > 0 ? pendingHeight_ : (height_ > 0 ? height_ : kDefaultHeight);
  const bool first = !mapped_;
  const bool resized = width != width_ || height != height_;
  width_ = width;
  height_ = height;
  // Runs before drawing and the commit, so the listener knows the size before the window shows it;
  // mapped_ is still false on the first call.
  if (configured_ && (first || resized)) configured_(width_, height_, first);
  if (first || resized) draw();
  mapped_ = true;
  // Commits even when nothing was redrawn, because the acknowledged configure takes effect with a
  // commit.
  wl_surface_commit(surface_);
}

void Toplevel::draw() {
  // Four bytes a pixel: 360 by 640 gives a stride of 1440 and a size of 921600 bytes.
  const int32_t stride = width_ * 4;
  const int32_t size = stride * height_;
  const int fd = memfd_create("nkb-test-client", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, size) != 0) {
    if (fd >= 0) close(fd);
    return;
  }
  void* pixels =
      mmap(nullptr, static_cast<size_t>(size), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (pixels != MAP_FAILED) {
    std::fill_n(static_cast<uint32_t*>(pixels), static_cast<size_t>(width_) * height_, kBackground);
    munmap(pixels, static_cast<size_t>(size));
  }
  wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, size);
  buffer_ = wl_shm_pool_create_buffer(pool, 0, width_, height_, stride, WL_SHM_FORMAT_ARGB8888);
  wl_buffer_add_listener(buffer_, &kBufferListener, this);
  // The buffer keeps the pool's memory alive on the compositor's side, so the pool and the
  // descriptor can go now.
  wl_shm_pool_destroy(pool);
  close(fd);
  wl_surface_attach(surface_, buffer_, 0, 0);
  // Attach and damage are pending state; the caller's commit makes them visible.
  wl_surface_damage(surface_, 0, 0, width_, height_);
}

void Toplevel::destroy() {
  // Roles go before what they were made from: toplevel, then xdg_surface, then wl_surface, as
  // xdg-shell demands. The display stays open for its owner to disconnect.
  if (toplevel_) xdg_toplevel_destroy(toplevel_);
  if (xdgSurface_) xdg_surface_destroy(xdgSurface_);
  if (surface_) wl_surface_destroy(surface_);
  if (wmBase_) xdg_wm_base_destroy(wmBase_);
  if (shm_) wl_shm_destroy(shm_);
  if (compositor_) wl_compositor_destroy(compositor_);
  if (registry_) wl_registry_destroy(registry_);
  toplevel_ = nullptr;
  xdgSurface_ = nullptr;
  surface_ = nullptr;
}
