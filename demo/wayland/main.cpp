// The Wayland playground: the demo engine's form in a window on a Wayland compositor, typed into
// by the compositor's on-screen keyboard or input method through the bridge's Wayland device.
// The engine learns the text only from the callbacks, as on a phone.
//
//   nkb_wayland_playground [--focus FIELD] [--app-domain DOMAIN]
//
// A tap (or click) on a field focuses it, elsewhere leaves the form. --focus focuses the field
// named FIELD (e.g. email) once the window is up. Each callback is printed as one JSON line on
// standard output, then {"event":"frame"} once a frame showing it is on its way to the
// compositor; the bridge's log goes to standard error. SIGINT or SIGTERM ends it.
#include <poll.h>
#include <wayland-client.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <iostream>
#include <optional>
#include <string>

#include "demo/engine/CallbackLine.h"
#include "demo/engine/DemoEngine.h"
#include "demo/wayland/FormPainter.h"
#include "demo/wayland/PlaygroundWindow.h"
#include "nkb/nkb_wayland.h"

namespace {

using nkb::demo::DemoEngine;

constexpr std::size_t kRecentCallbacks = 40;

volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int) {
  stopRequested = 1;
}

double uptimeSeconds() {
  static const auto start = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Options {
  std::optional<std::string> focus;
  const char* appDomain = nullptr;
};

std::optional<Options> parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--focus") == 0 && i + 1 < argc) {
      options.focus = argv[++i];
    } else if (std::strcmp(argv[i], "--app-domain") == 0 && i + 1 < argc) {
      options.appDomain = argv[++i];
    } else {
      return std::nullopt;
    }
  }
  return options;
}

class Playground {
 public:
  explicit Playground(std::optional<std::string> focus)
      : engine_([this](const nlohmann::ordered_json& record) { heard(record); }, uptimeSeconds),
        focusOnMap_(std::move(focus)) {}

  DemoEngine& engine() { return engine_; }
  nkb::demo::PlaygroundWindow& window() { return window_; }

  void configured(std::int32_t width, std::int32_t height) {
    nkb_wayland_surface_configured(width, height, 1);
    dirty_ = true;
    if (focusOnMap_) {
      focusNamed(*focusOnMap_);
      focusOnMap_.reset();
    }
  }

  void tapped(double x, double y) {
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
      if (boxes_[i].contains(x, y)) {
        engine_.focus(i);
        dirty_ = true;
        return;
      }
    }
    if (engine_.focused()) engine_.blur();
    dirty_ = true;
  }

  // Draws a frame when something changed since the last one.
  void presentIfChanged() {
    if (!dirty_) return;
    dirty_ = false;
    window_.present([this](cairo_t* cr, std::int32_t width, std::int32_t height) {
      boxes_ = nkb::demo::paintForm(cr, width, height, engine_, recent_);
    });
    std::cout << R"({"event":"frame"})" << '\n' << std::flush;
  }

 private:
  void heard(const nlohmann::ordered_json& record) {
    std::cout << record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n'
              << std::flush;
    recent_.push_back(nkb::demo::callbackLine(record));
    while (recent_.size() > kRecentCallbacks) recent_.pop_front();
    dirty_ = true;
  }

  void focusNamed(const std::string& name) {
    for (std::size_t i = 0; i < engine_.fields().size(); ++i) {
      if (engine_.fields()[i].name == name) return engine_.focus(i);
    }
    std::cerr << "nkb_wayland_playground: no field named " << name << '\n';
  }

  DemoEngine engine_;
  nkb::demo::PlaygroundWindow window_;
  std::optional<std::string> focusOnMap_;
  std::deque<std::string> recent_;
  std::vector<nkb::demo::FieldBox> boxes_;
  bool dirty_ = true;
};

// The display, the device and the frames, until the window closes or a signal asks to stop.
void run(wl_display* display, Playground& playground) {
  while (!stopRequested && !playground.window().closed()) {
    while (wl_display_prepare_read(display) != 0) wl_display_dispatch_pending(display);
    nkb_wayland_dispatch();
    playground.presentIfChanged();
    wl_display_flush(display);
    pollfd fds[] = {{wl_display_get_fd(display), POLLIN, 0}, {nkb_wayland_get_fd(), POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      wl_display_cancel_read(display);
      if (errno == EINTR) continue;
      break;
    }
    if (fds[0].revents & POLLIN) {
      if (wl_display_read_events(display) < 0) break;
    } else {
      wl_display_cancel_read(display);
    }
    if (fds[0].revents & (POLLERR | POLLHUP)) break;
    if (wl_display_dispatch_pending(display) < 0) break;
    nkb_wayland_dispatch();
  }
}

}  // namespace

int main(int argc, char** argv) {
  const auto options = parse(argc, argv);
  if (!options) {
    std::cerr << "usage: nkb_wayland_playground [--focus FIELD] [--app-domain DOMAIN]\n";
    return 2;
  }
  struct sigaction action = {};
  action.sa_handler = requestStop;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);

  wl_display* display = wl_display_connect(nullptr);
  if (!display) {
    std::cerr << "nkb_wayland_playground: no Wayland compositor (WAYLAND_DISPLAY)\n";
    return 1;
  }
  Playground playground(options->focus);
  const bool created = playground.window().create(
      display,
      [&](std::int32_t width, std::int32_t height) { playground.configured(width, height); },
      [&](double x, double y) { playground.tapped(x, y); });
  if (!created) {
    std::cerr << "nkb_wayland_playground: the compositor lacks wl_compositor, wl_shm or "
                 "xdg_wm_base\n";
    return 1;
  }
  // The device before the window is first committed, the bridge after the device.
  nkb_wayland_install(display, playground.window().surface());
  if (options->appDomain) nkb_wayland_set_app_domain(options->appDomain);
  playground.engine().start();
  playground.engine().useExtendedCallbacks();
  playground.window().map();

  run(display, playground);

  nkb_disableUpdates();
  nkb_disableHardwareKeyboardUpdates();
  nkb_wayland_uninstall();
  playground.window().destroy();
  wl_display_disconnect(display);
  return 0;
}
