#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>

struct wl_buffer;
struct wl_compositor;
struct wl_display;
struct wl_pointer;
struct wl_registry;
struct wl_seat;
struct wl_shm;
struct wl_surface;
struct wl_touch;
struct xdg_surface;
struct xdg_toplevel;
struct xdg_wm_base;

namespace nkb::demo {

// The Wayland playground's window: one xdg_toplevel drawn with cairo into shared-memory buffers
// of the size the compositor configures, and the taps (pointer clicks, touches) made on it.
class PlaygroundWindow {
 public:
  using Configured = std::function<void(std::int32_t width, std::int32_t height)>;
  using Tapped = std::function<void(double x, double y)>;

  // Binds the globals and gives the surface its roles; commits nothing yet. Answers false when
  // the compositor lacks wl_compositor, wl_shm or xdg_wm_base.
  bool create(wl_display* display, Configured configured, Tapped tapped);
  // The first commit, after which the compositor configures the window.
  void map();
  void destroy();

  wl_surface* surface() const { return surface_; }
  bool closed() const { return closed_; }

  // Draws a frame at the configured size with paint, then shows it.
  void present(const std::function<void(cairo_t*, std::int32_t, std::int32_t)>& paint);

  // The listeners' entry points.
  void global(wl_registry* registry, std::uint32_t name, const char* interface);
  void seatCapabilities(std::uint32_t capabilities);
  void toplevelConfigure(std::int32_t width, std::int32_t height);
  void surfaceConfigure(std::uint32_t serial);
  void pointerMoved(double x, double y);
  void tap(double x, double y);
  void close() { closed_ = true; }

 private:
  wl_display* display_ = nullptr;
  wl_compositor* compositor_ = nullptr;
  wl_shm* shm_ = nullptr;
  wl_seat* seat_ = nullptr;
  wl_pointer* pointer_ = nullptr;
  wl_touch* touch_ = nullptr;
  xdg_wm_base* wmBase_ = nullptr;
  wl_surface* surface_ = nullptr;
  xdg_surface* xdgSurface_ = nullptr;
  xdg_toplevel* toplevel_ = nullptr;
  Configured configured_;
  Tapped tapped_;
  std::int32_t pendingWidth_ = 0;
  std::int32_t pendingHeight_ = 0;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  double pointerX_ = 0;
  double pointerY_ = 0;
  bool closed_ = false;
};

}  // namespace nkb::demo
