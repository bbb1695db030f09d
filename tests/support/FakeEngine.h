#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "keyboard/engine/EngineCallbacks.h"
#include "nkb/nkb.h"

// A recording engine: the ten callbacks append one line each, in arrival order, e.g.
// "text:12:2:2", "autofill:user:1", "show", "hide", "done", "next", "cancel", "special:1",
// "height:873", "hardware:1" (a null text reads "<null>"), and from the extended callbacks
// "composition:かな:4:4:2:4", "refused:1" and "selection:1:3". Text buffers are released as the
// engine owns them. With the delta callbacks, the engine keeps its own copy of the text: each
// delta is applied to it and recorded as the "text:" line the whole text would have made. Callbacks
// may arrive on any thread. One engine records at a time (the callbacks are plain C functions).
class FakeEngine {
 public:
  using FreeText = void (*)(char*);

  // `freeText` releases the text buffers received: the C library's free for the bridge linked
  // in, nkb_freeString through the C interface.
  explicit FakeEngine(FreeText freeText = freeWithLibc);
  ~FakeEngine();
  FakeEngine(const FakeEngine&) = delete;
  FakeEngine& operator=(const FakeEngine&) = delete;

  // The ten callbacks that record here, to hand to nkb_initialize or the bridge's own initialize.
  static nkb::EngineCallbacks callbacks();
  // The extended callbacks that record here, `size` filled in; with deltas, onTextEditDelta too.
  static nkb_ExtendedCallbacks extendedCallbacks();
  static nkb_ExtendedCallbacks deltaCallbacks();

  // The engine sent a show or an update with this text: its copy from now on.
  void sent(const std::u16string& text);
  // A whole text arrived (onTextEditUpdate): the copy that later deltas apply to, as for an
  // engine that takes deltas only from some point on.
  void receivedWhole(const std::string& text);
  // When set, each text edit that arrives is held against the text this answers (the view's):
  // a copy that differs is a problem.
  void checkCopyAgainst(std::function<std::u16string()> viewText) {
    viewText_ = std::move(viewText);
  }
  // Each delta as it arrived, "START:END:REPLACEMENT", since the last take.
  std::vector<std::string> takeDeltas();
  // Deltas that did not fit the copy, and copies that differed from the view, since the last take.
  std::vector<std::string> takeCopyProblems();
  // The delta arrived: applies it to the copy and records the line.
  void applyDelta(int32_t start, int32_t end, std::string replacement, int32_t selectionStart,
                  int32_t selectionEnd);
  // Holds a text that arrived against the view's, when asked to.
  void checkCopy(const std::string& text);

  // Every line since the last take, oldest first.
  std::vector<std::string> take();
  // Every line so far, and the text of the last text-edit callback (or empty): read on the
  // thread that drives the session.
  const std::vector<std::string>& calls() const { return calls_; }
  const std::string& lastText() const { return lastText_; }
  bool receivedTextEdit() const { return receivedTextEdit_; }

  // Callbacks that arrived off the thread that made the engine.
  int offThreadCalls() const;

  static FakeEngine* current();
  void record(std::string line);
  void recordText(std::string text);
  // Copies a received text and releases its buffer.
  std::string takeText(char* text) const;

 private:
  static void freeWithLibc(char* text);

  mutable std::mutex mutex_;
  FreeText freeText_;
  std::vector<std::string> calls_;
  std::size_t taken_ = 0;
  std::string lastText_;
  bool receivedTextEdit_ = false;
  int offThreadCalls_ = 0;
  std::thread::id ownerThread_;
  std::u16string copy_;
  std::function<std::u16string()> viewText_;
  std::vector<std::string> copyProblems_;
  std::vector<std::string> deltas_;
};
