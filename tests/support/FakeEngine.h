#pragma once

#include <string>
#include <vector>

// A recording engine: the ten callbacks append one line each, in arrival order, e.g.
// "text:12:2:2", "autofill:user:1", "show", "hide", "done", "next", "cancel", "special:1",
// "height:873", "hardware:1". Text buffers are checked to be NUL-terminated and freed, as the
// engine owns them. One engine records at a time (the callbacks are plain C functions).
class FakeEngine {
 public:
  FakeEngine();
  ~FakeEngine();
  FakeEngine(const FakeEngine&) = delete;
  FakeEngine& operator=(const FakeEngine&) = delete;

  // Creates the bridge with this engine's callbacks.
  void initializeBridge();

  // Every line since the last take, oldest first.
  std::vector<std::string> take();
  const std::vector<std::string>& calls() const { return calls_; }
  // The text of the last text-edit callback, or empty.
  const std::string& lastText() const { return lastText_; }
  bool receivedTextEdit() const { return receivedTextEdit_; }

  // Callbacks that arrived off the thread that made the engine.
  int offThreadCalls() const { return offThreadCalls_; }

  static FakeEngine* current();
  void record(std::string line);
  void recordText(std::string text) {
    lastText_ = std::move(text);
    receivedTextEdit_ = true;
  }

 private:
  std::vector<std::string> calls_;
  std::size_t taken_ = 0;
  std::string lastText_;
  bool receivedTextEdit_ = false;
  int offThreadCalls_ = 0;
  std::size_t ownerThread_;
};
