#include "platform/SystemLog.h"

#include <cstdio>

namespace platform {

void SystemLog::write(std::string_view line) {
  std::lock_guard lock(mutex_);
  if (capturing_) {
    lines_.emplace_back(line);
    return;
  }
  // One write of the whole line, and no formatting: printf would bring its floating-point
  // formatting into the WebAssembly package for nothing.
  std::string text(line);
  text += '\n';
  std::fwrite(text.data(), 1, text.size(), stderr);
}

void SystemLog::setCapturing(bool capturing) {
  std::lock_guard lock(mutex_);
  capturing_ = capturing;
}

std::vector<std::string> SystemLog::takeLines() {
  std::lock_guard lock(mutex_);
  std::vector<std::string> lines;
  lines.swap(lines_);
  return lines;
}

}  // namespace platform
