/*
 * Turns plain C callbacks into an ordered list of text lines that a test can compare. A callback
 * carries no context pointer, so each one finds its engine through the file-level `recording`
 * pointer, which the constructor sets. Text buffers pass through takeText, which copies and
 * releases them before anything is recorded. Whole texts replace the engine's UTF-16 copy, while
 * deltas are spliced into it and then recorded as a whole text would be. One mutex guards the
 * recorded state, and the methods that take it must not call each other while holding it.
 */
#include "tests/support/FakeEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "keyboard/engine/UnityStringExchange.h"

namespace {

FakeEngine* recording = nullptr;

// The engine a callback reports to; a callback with none recording is a test failure.
FakeEngine* engine() {
  // ADD_FAILURE marks the test failed but lets execution go on, so callers still have to test the
  // returned pointer for null.
  if (recording == nullptr) ADD_FAILURE() << "a callback arrived with no engine recording";
  return recording;
}

void onTextEditUpdate(char* text, int32_t start, int32_t end) {
  if (FakeEngine* engine = ::engine()) {
    // The buffer is gone after this call, so the steps below use only the copy.
    auto copy = engine->takeText(text);
    engine->checkCopy(copy);
    engine->receivedWhole(copy);
    engine->recordText(copy);
    engine->record("text:" + copy + ":" + std::to_string(start) + ":" + std::to_string(end));
  }
}
void onTextEditDelta(int32_t start, int32_t end, const char* replacement, int32_t selectionStart,
                     int32_t selectionEnd) {
  // The replacement arrives as const, yet the engine owns the buffer, so the const is cast away to
  // let takeText release it.
  if (FakeEngine* engine = ::engine()) {
    engine->applyDelta(start, end, engine->takeText(const_cast<char*>(replacement)), selectionStart,
                       selectionEnd);
  }
}
void onAutofillUpdate(char* text, int32_t type) {
  if (FakeEngine* engine = ::engine()) {
    engine->record("autofill:" + engine->takeText(text) + ":" + std::to_string(type));
  }
}
void recordLine(std::string line) {
  if (FakeEngine* engine = ::engine()) engine->record(std::move(line));
}
void onKeyboardShow() {
  recordLine("show");
}
void onKeyboardHide() {
  recordLine("hide");
}
void onKeyboardDone() {
  recordLine("done");
}
void onKeyboardNext() {
  recordLine("next");
}
void onKeyboardCancel() {
  recordLine("cancel");
}
void onKeyboardDelete(int32_t code) {
  recordLine("special:" + std::to_string(code));
}
void onKeyboardHeightChanged(uint64_t pixels) {
  recordLine("height:" + std::to_string(pixels));
}
void onHardwareKeyboardChanged(bool connected) {
  recordLine(std::string("hardware:") + (connected ? "1" : "0"));
}
void onCompositionUpdate(const char* text, int32_t start, int32_t end, int32_t compositionStart,
                         int32_t compositionEnd) {
  if (FakeEngine* engine = ::engine()) {
    // The text is the engine's, as onTextEditUpdate's.
    engine->record("composition:" + engine->takeText(const_cast<char*>(text)) + ":" +
                   std::to_string(start) + ":" + std::to_string(end) + ":" +
                   std::to_string(compositionStart) + ":" + std::to_string(compositionEnd));
  }
}
void onEditRefused(int32_t reason) {
  recordLine("refused:" + std::to_string(reason));
}
void onSelectionChanged(int32_t start, int32_t end) {
  recordLine("selection:" + std::to_string(start) + ":" + std::to_string(end));
}

}  // namespace

FakeEngine::FakeEngine(FreeText freeText)
    : freeText_(freeText), ownerThread_(std::this_thread::get_id()) {
  recording = this;
}

FakeEngine::~FakeEngine() {
  // If another engine was constructed since, it is the one recording, and destroying this one must
  // leave it in place.
  if (recording == this) recording = nullptr;
}

FakeEngine* FakeEngine::current() {
  return recording;
}

nkb::EngineCallbacks FakeEngine::callbacks() {
  return {.onTextEditUpdate = onTextEditUpdate,
          .onAutofillUpdate = onAutofillUpdate,
          .onKeyboardShow = onKeyboardShow,
          .onKeyboardHide = onKeyboardHide,
          .onKeyboardDone = onKeyboardDone,
          .onKeyboardNext = onKeyboardNext,
          .onKeyboardCancel = onKeyboardCancel,
          .onKeyboardDelete = onKeyboardDelete,
          .onKeyboardHeightChanged = onKeyboardHeightChanged,
          .onHardwareKeyboardChanged = onHardwareKeyboardChanged};
}

nkb_ExtendedCallbacks FakeEngine::extendedCallbacks() {
  return {.size = sizeof(nkb_ExtendedCallbacks),
          .onCompositionUpdate = onCompositionUpdate,
          .onEditRefused = onEditRefused,
          .onSelectionChanged = onSelectionChanged,
          .onTextEditDelta = nullptr};
}

nkb_ExtendedCallbacks FakeEngine::deltaCallbacks() {
  nkb_ExtendedCallbacks callbacks = extendedCallbacks();
  callbacks.onTextEditDelta = onTextEditDelta;
  return callbacks;
}

// Adds no line to the record: it only sets the base that the next delta's offsets refer to.
void FakeEngine::sent(const std::u16string& text) {
  std::lock_guard lock(mutex_);
  copy_ = text;
}

void FakeEngine::receivedWhole(const std::string& text) {
  std::lock_guard lock(mutex_);
  copy_ = nkb::fromUnityString(text.c_str());
}

// Offsets count UTF-16 units and `end` is exclusive. With a copy of "abc", the delta 1, 2, "XY"
// with selection 3, 3 gives "aXYc" and the line "text:aXYc:3:3". Equal start and end insert
// without removing.
void FakeEngine::applyDelta(int32_t start, int32_t end, std::string replacement,
                            int32_t selectionStart, int32_t selectionEnd) {
  // Declared outside the block so that the lock is released before checkCopy, recordText and
  // record, which each lock the same non-recursive mutex.
  std::string text;
  {
    std::lock_guard lock(mutex_);
    deltas_.push_back(std::to_string(start) + ":" + std::to_string(end) + ":" + replacement);
    // The first two tests prove `end` is not negative before it is cast to an unsigned type. An
    // `end` equal to the size is accepted, which allows appending.
    if (start < 0 || start > end || static_cast<std::size_t>(end) > copy_.size()) {
      copyProblems_.push_back("delta " + std::to_string(start) + ".." + std::to_string(end) +
                              " outside a copy of " + std::to_string(copy_.size()) + " units");
      // After a misfit the copy restarts empty, and the text line is still recorded, with an empty
      // text.
      copy_.clear();
    } else {
      copy_.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start),
                    nkb::fromUnityString(replacement.c_str()));
    }
    char* utf8 = nkb::toUnityString(copy_);
    text = utf8;
    std::free(utf8);
  }
  checkCopy(text);
  recordText(text);
  record("text:" + text + ":" + std::to_string(selectionStart) + ":" +
         std::to_string(selectionEnd));
}

void FakeEngine::checkCopy(const std::string& text) {
  if (!viewText_) return;
  // The view's text is fetched before locking, so the supplied function runs without the mutex
  // held.
  char* view = nkb::toUnityString(viewText_());
  const std::string viewText = view;
  std::free(view);
  std::lock_guard lock(mutex_);
  if (text != viewText) {
    copyProblems_.push_back("the engine holds \"" + text + "\" while the view holds \"" + viewText +
                            "\"");
  }
}

std::vector<std::string> FakeEngine::takeDeltas() {
  std::lock_guard lock(mutex_);
  return std::exchange(deltas_, {});
}

std::vector<std::string> FakeEngine::takeCopyProblems() {
  std::lock_guard lock(mutex_);
  return std::exchange(copyProblems_, {});
}

void FakeEngine::record(std::string line) {
  std::lock_guard lock(mutex_);
  // Counts calls from other threads instead of rejecting them; the line is recorded either way.
  if (std::this_thread::get_id() != ownerThread_) ++offThreadCalls_;
  calls_.push_back(std::move(line));
}

void FakeEngine::recordText(std::string text) {
  std::lock_guard lock(mutex_);
  lastText_ = std::move(text);
  receivedTextEdit_ = true;
}

std::string FakeEngine::takeText(char* text) const {
  if (text == nullptr) return "<null>";
  // Copy first: the release on the next line invalidates `text`.
  std::string copy(text);
  freeText_(text);
  return copy;
}

// Advances an index instead of erasing, so calls() keeps the full history. With five lines
// recorded and three already taken, this returns the last two and sets taken_ to 5.
std::vector<std::string> FakeEngine::take() {
  std::lock_guard lock(mutex_);
  std::vector<std::string> lines(calls_.begin() + static_cast<std::ptrdiff_t>(taken_),
                                 calls_.end());
  taken_ = calls_.size();
  return lines;
}

int FakeEngine::offThreadCalls() const {
  std::lock_guard lock(mutex_);
  return offThreadCalls_;
}

void FakeEngine::freeWithLibc(char* text) {
  std::free(text);
}
