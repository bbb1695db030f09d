#include "tests/support/FakeEngine.h"

#include <cstdlib>
#include <functional>
#include <thread>

#include "keyboard/bridge/NKBNativeKeyboard.h"

namespace {

FakeEngine* recording = nullptr;

std::size_t threadId() {
  return std::hash<std::thread::id>{}(std::this_thread::get_id());
}

std::string takeText(char* text) {
  if (text == nullptr) return "<null>";
  std::string copy(text);
  std::free(text);
  return copy;
}

void onTextEditUpdate(char* text, int32_t start, int32_t end) {
  auto copy = takeText(text);
  recording->recordText(copy);
  recording->record("text:" + copy + ":" + std::to_string(start) + ":" + std::to_string(end));
}
void onAutofillUpdate(char* text, int32_t type) {
  recording->record("autofill:" + takeText(text) + ":" + std::to_string(type));
}
void onKeyboardShow() {
  recording->record("show");
}
void onKeyboardHide() {
  recording->record("hide");
}
void onKeyboardDone() {
  recording->record("done");
}
void onKeyboardNext() {
  recording->record("next");
}
void onKeyboardCancel() {
  recording->record("cancel");
}
void onKeyboardDelete(int32_t code) {
  recording->record("special:" + std::to_string(code));
}
void onKeyboardHeightChanged(uint64_t pixels) {
  recording->record("height:" + std::to_string(pixels));
}
void onHardwareKeyboardChanged(bool connected) {
  recording->record(std::string("hardware:") + (connected ? "1" : "0"));
}

}  // namespace

FakeEngine::FakeEngine() : ownerThread_(threadId()) {
  recording = this;
}

FakeEngine::~FakeEngine() {
  if (recording == this) recording = nullptr;
}

FakeEngine* FakeEngine::current() {
  return recording;
}

void FakeEngine::initializeBridge() {
  NKBNativeKeyboard::initialize(onTextEditUpdate, onAutofillUpdate, onKeyboardShow, onKeyboardHide,
                                onKeyboardDone, onKeyboardNext, onKeyboardCancel, onKeyboardDelete,
                                onKeyboardHeightChanged, onHardwareKeyboardChanged);
}

void FakeEngine::record(std::string line) {
  if (threadId() != ownerThread_) ++offThreadCalls_;
  calls_.push_back(std::move(line));
}

std::vector<std::string> FakeEngine::take() {
  std::vector<std::string> lines(calls_.begin() + static_cast<std::ptrdiff_t>(taken_),
                                 calls_.end());
  taken_ = calls_.size();
  return lines;
}
