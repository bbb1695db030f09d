/*
 * Turns the callbacks of the C interface into text lines that a test can compare, and reads the
 * device's snapshot and log as JSON. The callbacks carry no context argument, so each passes its
 * line to the static record(), which finds the recorder through a file-wide pointer. record()
 * appends under the recorder's mutex and take() empties the list under the same one. The recorder
 * must therefore exist before the first callback and outlive the last.
 */
#include "tests/api/EngineRecorder.h"

#include <gtest/gtest.h>

#include <cstring>

#include "nkb/nkb_sim.h"

namespace api_test {
namespace {

// Set by the constructor and cleared by the destructor, outside the mutex; make and destroy a
// recorder only while no callback can run.
EngineRecorder* current = nullptr;

void onTextEditUpdate(char* text, int32_t start, int32_t end) {
  EngineRecorder::record("text:" + std::string(text ? text : "(null)") + ":" +
                         std::to_string(start) + ":" + std::to_string(end));
  // Freed only after the line above has copied the text.
  nkb_freeString(text);
}
void onAutofillUpdate(char* text, int32_t type) {
  EngineRecorder::record("autofill:" + std::string(text ? text : "(null)") + ":" +
                         std::to_string(type));
  nkb_freeString(text);
}
void onShow() {
  EngineRecorder::record("show");
}
void onHide() {
  EngineRecorder::record("hide");
}
void onDone() {
  EngineRecorder::record("done");
}
void onNext() {
  EngineRecorder::record("next");
}
void onCancel() {
  EngineRecorder::record("cancel");
}
void onSpecialKey(int32_t code) {
  EngineRecorder::record("special:" + std::to_string(code));
}
void onHeight(uint64_t pixels) {
  EngineRecorder::record("height:" + std::to_string(pixels));
}
void onHardware(bool attached) {
  EngineRecorder::record(std::string("hardware:") + (attached ? "1" : "0"));
}

// A JSON text from the interface, parsed and released.
nlohmann::json takeJson(char* text) {
  if (text == nullptr) {
    ADD_FAILURE() << "the interface returned no JSON text";
    return nullptr;
  }
  auto json = nlohmann::json::parse(text);
  nkb_freeString(text);
  return json;
}

}  // namespace

EngineRecorder::EngineRecorder() : owner_(std::this_thread::get_id()) {
  current = this;
}

EngineRecorder::~EngineRecorder() {
  current = nullptr;
}

void EngineRecorder::initialize() {
  nkb_initialize(onTextEditUpdate, onAutofillUpdate, onShow, onHide, onDone, onNext, onCancel,
                 onSpecialKey, onHeight, onHardware);
}

std::vector<std::string> EngineRecorder::take() {
  std::lock_guard lock(mutex_);
  // Leaves an empty list behind, so each line is handed out once.
  return std::exchange(lines_, {});
}

int EngineRecorder::offThreadCalls() const {
  std::lock_guard lock(mutex_);
  return offThreadCalls_;
}

void EngineRecorder::record(std::string line) {
  // On failure this returns from the function, so the null pointer is not used below.
  ASSERT_NE(current, nullptr) << "a callback arrived with no engine recording: " << line;
  std::lock_guard lock(current->mutex_);
  // The owner is set once in the constructor. A call from another thread is counted, and its line
  // is still recorded.
  if (std::this_thread::get_id() != current->owner_) ++current->offThreadCalls_;
  current->lines_.push_back(std::move(line));
}

nlohmann::json snapshot() {
  return takeJson(nkb_sim_snapshot());
}

std::vector<std::string> takeLog() {
  return takeJson(nkb_sim_takeLog()).get<std::vector<std::string>>();
}

}  // namespace api_test
