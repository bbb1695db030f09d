// The web playground: the demo engine's form on the real bridge in a browser page. The page
// draws what the engine knows (playground_state) and passes on the user's taps and keys as the
// game's own focus moves; the typing reaches the bridge through the browser device, and the
// engine learns the text only from the callbacks, as on a phone.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <deque>
#include <string>

#include <nlohmann/json.hpp>

#include "demo/engine/DemoEngine.h"
#include "demo/web/PageState.h"
#include "nkb/nkb.h"

namespace {

using nkb::demo::DemoEngine;

// The callbacks that the page lists; older ones are dropped.
constexpr std::size_t kRecentCallbacks = 12;

// Asks the page to draw the engine's state again.
EM_JS(void, notifyPage, (), {
  if (Module.onPlaygroundChanged) Module.onPlaygroundChanged();
});

// The page's clock (performance.now()), the one that the browser device runs the bridge on.
double pageUptimeSeconds() {
  return emscripten_get_now() / 1000;
}

class WebPlayground {
 public:
  WebPlayground()
      : engine_([this](const nlohmann::ordered_json& record) { remember(record); },
                pageUptimeSeconds) {}

  DemoEngine& engine() { return engine_; }

  bool hasField(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < engine_.fields().size();
  }

  // The state as JSON text; valid until the next call.
  const char* state() {
    state_ = nkb::demo::pageState(engine_, recent_, heard_)
                 .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return state_.c_str();
  }

 private:
  void remember(const nlohmann::ordered_json& record) {
    ++heard_;
    recent_.push_back(record);
    while (recent_.size() > kRecentCallbacks) recent_.pop_front();
    notifyPage();
  }

  DemoEngine engine_;
  std::deque<nlohmann::ordered_json> recent_;
  std::size_t heard_ = 0;
  std::string state_;
};

// Made by main and kept for the page's lifetime: the runtime stays up after main returns.
WebPlayground* playground = nullptr;

}  // namespace

int main() {
  playground = new WebPlayground();
  playground->engine().start();
  playground->engine().useExtendedCallbacks();
  notifyPage();
  return 0;
}

// What the page calls. Each one is a move the game's own UI makes; the page redraws afterwards.
extern "C" {

EMSCRIPTEN_KEEPALIVE void playground_focus(int index) {
  if (playground && playground->hasField(index)) {
    playground->engine().focus(static_cast<std::size_t>(index));
  }
}

EMSCRIPTEN_KEEPALIVE void playground_focus_next() {
  if (playground) playground->engine().focusNext();
}

EMSCRIPTEN_KEEPALIVE void playground_focus_previous() {
  if (playground) playground->engine().focusPrevious();
}

EMSCRIPTEN_KEEPALIVE void playground_detach() {
  if (playground) playground->engine().blur();
}

EMSCRIPTEN_KEEPALIVE void playground_save_credentials(const char* domain) {
  nkb_saveCredentials(domain);
}

EMSCRIPTEN_KEEPALIVE const char* playground_state() {
  return playground ? playground->state() : "null";
}

}  // extern "C"
