#include "tests/support/FakeEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

FakeEngine* recording = nullptr;

// The engine a callback reports to; a callback with none recording is a test failure.
FakeEngine* engine() {
  if (recording == nullptr) ADD_FAILURE() << "a callback arrived with no engine recording";
  return recording;
}

void onTextEditUpdate(char* text, int32_t start, int32_t end) {
  if (FakeEngine* engine = ::engine()) {
    auto copy = engine->takeText(text);
    engine->recordText(copy);
    engine->record("text:" + copy + ":" + std::to_string(start) + ":" + std::to_string(end));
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
  if (recording == this) recording = nullptr;
}

FakeEngine* FakeEngine::current() {
  return recording;
}

void FakeEngine::initialize(Initialize initializeWith) {
  initializeWith(onTextEditUpdate, onAutofillUpdate, onKeyboardShow, onKeyboardHide, onKeyboardDone,
                 onKeyboardNext, onKeyboardCancel, onKeyboardDelete, onKeyboardHeightChanged,
                 onHardwareKeyboardChanged);
}

nkb_ExtendedCallbacks FakeEngine::extendedCallbacks() {
  nkb_ExtendedCallbacks callbacks{};
  callbacks.size = sizeof callbacks;
  callbacks.onCompositionUpdate = onCompositionUpdate;
  callbacks.onEditRefused = onEditRefused;
  callbacks.onSelectionChanged = onSelectionChanged;
  return callbacks;
}

void FakeEngine::record(std::string line) {
  std::lock_guard lock(mutex_);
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
  std::string copy(text);
  freeText_(text);
  return copy;
}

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
