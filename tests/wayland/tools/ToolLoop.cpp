#include "ToolLoop.h"

#include <poll.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstdio>
#include <iostream>

namespace nkb::wayland_tools {

namespace {

// Takes every complete line out of pending and hands it on; a partial line waits for more.
void takeLines(std::string& pending, const std::function<void(const std::string&)>& onLine) {
  std::string::size_type end;
  while ((end = pending.find('\n')) != std::string::npos) {
    std::string line = pending.substr(0, end);
    pending.erase(0, end + 1);
    onLine(line);
  }
}

}  // namespace

int runToolLoop(wl_display* display, const std::function<void(const std::string& line)>& onLine) {
  std::string pending;
  for (;;) {
    // The libwayland reading protocol: nothing may be left queued before the display's socket
    // is polled, and every request is flushed first.
    while (wl_display_prepare_read(display) != 0) {
      if (wl_display_dispatch_pending(display) < 0) break;
    }
    wl_display_flush(display);
    pollfd fds[2] = {{wl_display_get_fd(display), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      wl_display_cancel_read(display);
      if (errno == EINTR) continue;
      std::perror("poll");
      return 1;
    }
    if (fds[0].revents & POLLIN) {
      if (wl_display_read_events(display) < 0) {
        std::perror("wayland: lost the compositor");
        return 1;
      }
    } else {
      wl_display_cancel_read(display);
    }
    if (fds[0].revents & (POLLERR | POLLHUP)) {
      std::cerr << "wayland: the compositor closed the connection\n";
      return 1;
    }
    if (wl_display_dispatch_pending(display) < 0) {
      std::perror("wayland: protocol error");
      return 1;
    }
    if (fds[1].revents & (POLLIN | POLLHUP)) {
      char buffer[4096];
      ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
      if (count <= 0) {
        if (!pending.empty()) takeLines(pending.append("\n"), onLine);
        return 0;
      }
      takeLines(pending.append(buffer, static_cast<std::size_t>(count)), onLine);
      wl_display_flush(display);
    }
  }
}

void printLine(const nlohmann::json& line) {
  std::cout << line.dump() << '\n' << std::flush;
}

}  // namespace nkb::wayland_tools
