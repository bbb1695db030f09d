#pragma once

#include <cstdint>
#include <functional>

struct wl_buffer;
struct wl_compositor;
struct wl_display;
struct wl_registry;
struct wl_shm;
struct wl_surface;
struct xdg_surface;
struct xdg_toplevel;
struct xdg_wm_base;

// The client's window: one xdg_toplevel, drawn as a flat colour from a shared-memory buffer of
// the size the compositor configures. It hands each configured size to `configured` before it
// draws.
class Toplevel {
 public:
  using Configured = std::function<void(int32_t width, int32_t height, bool first)>;

  // Binds the globals and makes the surface and its roles; does not commit anything yet.
  // Answers false when a global is missing.
  bool create(wl_display* display, Configured configured);
  // The initial commit, after which the compositor sends the first configure.
  void map();
  void destroy();

  wl_surface* surface() const { return surface_; }

  // The listeners' entry points.
  void global(wl_registry* registry, uint32_t name, const char* interface, uint32_t version);
  void toplevelConfigure(int32_t width, int32_t height);
  void surfaceConfigure(uint32_t serial);

 private:
  void draw();

  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_compositor* compositor_ = nullptr;
  wl_shm* shm_ = nullptr;
  xdg_wm_base* wmBase_ = nullptr;
  wl_surface* surface_ = nullptr;
  xdg_surface* xdgSurface_ = nullptr;
  xdg_toplevel* toplevel_ = nullptr;
  wl_buffer* buffer_ = nullptr;
  Configured configured_;
  int32_t pendingWidth_ = 0;
  int32_t pendingHeight_ = 0;
  int32_t width_ = 0;
  int32_t height_ = 0;
  bool mapped_ = false;
};
