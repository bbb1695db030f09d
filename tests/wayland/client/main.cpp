// The Wayland test client (README.md): a toplevel with the bridge on the Wayland device, a
// recording engine on standard output and commands on standard input.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <wayland-client.h>

#include <nkb/nkb.h>
#include <nkb/nkb_wayland.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "Commands.h"
#include "Output.h"
#include "RecordingEngine.h"
#include "Toplevel.h"

namespace {

int fail(const char* message) {
  std::fprintf(stderr, "nkb_wayland_client: %s\n", message);
  return 1;
}

// Standard input, read as it comes: each whole line is a command.
class CommandReader {
 public:
  // Answers false once the client should end (quit, or the end of the input).
  bool readAvailable() {
    char chunk[4096];
    const ssize_t count = read(STDIN_FILENO, chunk, sizeof chunk);
    if (count < 0) return errno == EAGAIN || errno == EINTR;
    if (count == 0) return false;
    pending_.append(chunk, static_cast<size_t>(count));
    for (std::size_t end; (end = pending_.find('\n')) != std::string::npos;) {
      const std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      if (!runCommand(line)) return false;
    }
    return true;
  }

 private:
  std::string pending_;
};

// Runs the display, the device and standard input until the client should end.
void runLoop(wl_display* display) {
  CommandReader reader;
  for (bool running = true; running;) {
    while (wl_display_prepare_read(display) != 0) wl_display_dispatch_pending(display);
    nkb_wayland_dispatch();  // also flushes what the client and the device asked
    wl_display_flush(display);
    pollfd fds[] = {{wl_display_get_fd(display), POLLIN, 0},
                    {nkb_wayland_get_fd(), POLLIN, 0},
                    {STDIN_FILENO, POLLIN, 0}};
    if (poll(fds, 3, -1) < 0 && errno != EINTR) {
      wl_display_cancel_read(display);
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
    if (fds[2].revents & (POLLIN | POLLHUP)) running = reader.readAvailable();
  }
}

}  // namespace

int main(int argc, char** argv) {
  const char* appDomain = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--app-domain") == 0 && i + 1 < argc) {
      appDomain = argv[++i];
    } else {
      std::fprintf(stderr, "usage: nkb_wayland_client [--app-domain DOMAIN]\n");
      return 2;
    }
  }
  fcntl(STDIN_FILENO, F_SETFL, fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);

  wl_display* display = wl_display_connect(nullptr);
  if (!display) return fail("cannot connect to the Wayland compositor");
  Toplevel toplevel;
  const bool created = toplevel.create(display, [](int32_t width, int32_t height, bool first) {
    nkb_wayland_surface_configured(width, height, 1);
    emit({{"event", first ? "ready" : "configure"}, {"width", width}, {"height", height}});
  });
  if (!created) return fail("the compositor lacks wl_compositor, wl_shm or xdg_wm_base");

  // The device before the surface is mapped, the bridge after the device.
  nkb_wayland_install(display, toplevel.surface());
  if (appDomain) nkb_wayland_set_app_domain(appDomain);
  initializeRecordingEngine();
  nkb_enableUpdates();
  nkb_enableHardwareKeyboardUpdates();
  toplevel.map();

  runLoop(display);

  emit({{"event", "bye"}});
  nkb_disableUpdates();
  nkb_disableHardwareKeyboardUpdates();
  nkb_wayland_uninstall();
  toplevel.destroy();
  wl_display_disconnect(display);
  return 0;
}
