/*
 * Connects the toolkit's focused text input to a Wayland compositor's text input and keyboard,
 * both served on an event queue separate from the game's. Edits and key presses from the
 * compositor go into one ordered queue, which is worked off as long as the bridge does not ask
 * them to wait. Changes on either side only mark the state dirty; flushState later reads the
 * toolkit afresh and sends a single result. The game's loop drives this through dispatch, which
 * handles compositor events, then due main-queue tasks, then the flush. Sizes reach the screen,
 * the keyboard notifications and the cursor rectangle through the shared height_.
 */
#include "platform/wayland/WaylandDevice.h"

#include <wayland-client.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/Clock.h"
#include "platform/DeviceTable.h"
#include "platform/Environment.h"
#include "platform/HardwareKeyboardMonitor.h"
#include "platform/SettableHardwareKeyboard.h"
#include "platform/TextInput.h"
#include "platform/fontconfig/FontconfigEmojiCoverage.h"
#include "platform/wayland/ContentTypeMapping.h"
#include "platform/wayland/CursorRectangle.h"
#include "platform/wayland/InputMethodEdits.h"
#include "platform/wayland/InputObserver.h"
#include "platform/wayland/SeatKeyboard.h"
#include "platform/wayland/SecretServiceCredentialStore.h"
#include "platform/wayland/SurroundingText.h"
#include "platform/wayland/TextInputChannel.h"
#include "platform/wayland/Utf8Text.h"
#include "text-input-unstable-v3-client-protocol.h"

namespace platform::wayland {
namespace {

constexpr std::uint32_t kSeatVersion = 5;  // wl_keyboard.release and repeat_info

void log(const std::string& line) {
  Environment::current().log().write("wayland device: " + line);
}

// The owner of `input` among the window's views, so that an action keeps it alive although a
// delegate may take it out of its window meanwhile.
std::shared_ptr<View> ownerOf(const Window& window, const TextInput* input) {
  // Only the window's direct subviews are searched; an input nested deeper gives null, and the
  // caller then holds nothing.
  for (const std::shared_ptr<View>& view : window.subviews()) {
    if (view.get() == input) return view;
  }
  return nullptr;
}

}  // namespace

// --- Installing ---------------------------------------------------------------------------------

std::shared_ptr<WaylandDevice> WaylandDevice::install(wl_display* display, wl_surface* surface) {
  uninstall();
  // installTable calls shared_from_this, which needs an owning shared_ptr to exist already, so
  // this work cannot move into the constructor.
  auto device = std::make_shared<WaylandDevice>(Passkey{}, display, surface);
  device->installTable();
  device->bindGlobals();
  return device;
}

std::shared_ptr<WaylandDevice> WaylandDevice::current() {
  // Null when there is no keyboard host or when the host is of another type.
  return std::dynamic_pointer_cast<WaylandDevice>(Environment::current().keyboardHost());
}

void WaylandDevice::uninstall() {
  // This reference keeps the device alive while the Environment lets go of it; if it is the last
  // one, the destructor runs on return.
  const std::shared_ptr<WaylandDevice> device = current();
  if (!device) return;
  Environment& environment = Environment::current();
  // The observer holds a raw pointer to the device, so it has to go before the device can.
  environment.mainQueue().setDueTimeObserver(nullptr);
  environment.setKeyboardHost(nullptr);
  environment.setCredentialStore(std::make_shared<UnavailableCredentialStore>());
  environment.runtime().unregisterClass(kHardwareKeyboardClassName);
}

WaylandDevice::WaylandDevice(Passkey, wl_display* display, wl_surface* surface)
    : display_(display),
      surface_(surface),
      queue_(wl_display_create_queue(display)),
      window_(std::make_shared<Window>(Rect{})),
      credentials_(std::make_shared<SecretServiceCredentialStore>()),
      hardwareKeyboard_(std::make_shared<SettableHardwareKeyboard>()) {}

WaylandDevice::~WaylandDevice() {
  // Objects go before what they were made from: the text input before its manager and the seat,
  // and the event queue last, since the proxies are attached to it. The display and the surface
  // belong to the game and are left alone.
  textInput_.reset();
  keyboard_.reset();  // destroys the seat too
  if (textInputManager_) zwp_text_input_manager_v3_destroy(textInputManager_);
  if (registry_) wl_registry_destroy(registry_);
  // The destroy requests are only buffered until here; the flush sends them without waiting for
  // the game's next one.
  wl_display_flush(display_);
  if (queue_) wl_event_queue_destroy(queue_);
}

void WaylandDevice::installTable() {
  MainQueue& queue = Environment::current().mainQueue();
  installDevice({
      .clock = std::make_shared<SteadyClock>(),
      // Sized when the surface is (resizeScreen).
      .screen = Screen{{0, 0, 0, 0}, 1, 1},
      .keyWindow = window_,
      .keyboardHost = shared_from_this(),
      // The timer follows the queue's earliest due time; the game's loop sees its descriptor.
      .dueTimeObserver =
          [this, &queue](std::optional<double> earliest) {
            // The due time is a point on the queue's clock while the timer wants a delay: due at
            // 12.5 with now at 12.0 arms 0.5. An overdue task gives 0 or less, which fires at
            // once; no task disarms the timer.
            timer_.arm(earliest ? std::optional<double>(*earliest - queue.now()) : std::nullopt);
          },
      .credentialStore = credentials_,
      .hardwareKeyboardFacility = hardwareKeyboard_,
      .emojiCoverage = std::make_shared<fontconfig::FontconfigEmojiCoverage>(),
      .textBoundaries = nullptr,  // the toolkit's own, ICU's break iterator
  });
}

void WaylandDevice::bindGlobals() {
  // The registry, and every object made from it, lives on the device's queue.
  auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
  // The queue is set on a wrapper so that the game's own display proxy keeps its queue. The
  // registry inherits the wrapper's queue at creation, which leaves no moment in which its events
  // could land on the default queue.
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue_);
  registry_ = wl_display_get_registry(wrapper);
  wl_proxy_wrapper_destroy(wrapper);
  static const wl_registry_listener listener = {
      [](void* data, wl_registry* registry, std::uint32_t name, const char* interface,
         std::uint32_t version) {
        static_cast<WaylandDevice*>(data)->registryGlobal(registry, name, interface, version);
      },
      [](void*, wl_registry*, std::uint32_t) {},
  };
  wl_registry_add_listener(registry_, &listener, this);
  // Blocks until the compositor has announced its globals, so seat_ and textInputManager_ are
  // settled before the checks below.
  wl_display_roundtrip_queue(display_, queue_);

  if (seat_) {
    keyboard_ = std::make_unique<SeatKeyboard>(
        seat_,
        SeatKeyboard::Events{[this](const KeyPress& press) { keyPressed(press); },
                             [this](bool attached) { hardwareKeyboard_->setAttached(attached); }});
  }
  if (seat_ && textInputManager_) {
    // Made now, before the game maps its surface: a text input made once the surface has the
    // focus may never hear `enter`.
    textInput_ = std::make_unique<TextInputChannel>(
        textInputManager_, seat_, surface_,
        TextInputChannel::Events{[this](bool entered) { textInputFocusChanged(entered); },
                                 [this](const InputMethodEdits& edits, bool current) {
                                   inputMethodDone(edits, current);
                                 }});
  } else {
    log(seat_ ? "the compositor offers no text input (zwp_text_input_manager_v3)"
              : "the compositor offers no seat");
  }
  wl_display_flush(display_);
}

void WaylandDevice::registryGlobal(wl_registry* registry, std::uint32_t name, const char* interface,
                                   std::uint32_t version) {
  // The first seat announced is kept and later ones are ignored; the same holds for the text-input
  // manager.
  if (std::strcmp(interface, wl_seat_interface.name) == 0 && !seat_) {
    seat_ = static_cast<wl_seat*>(
        wl_registry_bind(registry, name, &wl_seat_interface, std::min(version, kSeatVersion)));
  } else if (std::strcmp(interface, zwp_text_input_manager_v3_interface.name) == 0 &&
             !textInputManager_) {
    textInputManager_ = static_cast<zwp_text_input_manager_v3*>(
        wl_registry_bind(registry, name, &zwp_text_input_manager_v3_interface, 1));
  }
}

// --- The game's loop ----------------------------------------------------------------------------

void WaylandDevice::dispatch() {
  // Drained before runDue, because tasks run there may arm the timer again, and a drain after them
  // could swallow that new expiry.
  timer_.drain();
  // Handles only events already read from the connection; this call does not read the socket
  // itself.
  if (wl_display_dispatch_queue_pending(display_, queue_) < 0) {
    log("the connection to the compositor failed");
  }
  // Actions held while the bridge carried out a request: the input method hears the result.
  if (applyHeldActions()) stateChanged(heldByInputMethodOnly_);
  Environment::current().mainQueue().runDue();
  // The tasks just run may have ended the bridge's request, so what is still held gets another try
  // before this turn's flush.
  if (applyHeldActions()) stateChanged(heldByInputMethodOnly_);
  flushState();
  wl_display_flush(display_);
}

void WaylandDevice::surfaceConfigured(std::int32_t width, std::int32_t height, std::int32_t scale) {
  // A scale of 0 or less keeps the previous one.
  if (scale > 0) scale_ = scale;
  // The new size goes in first, since the screen, the keyboard height and the cursor rectangle are
  // all derived from height_. If 800 units without a keyboard become 500 with text input enabled,
  // the screen stays 800 high and the keyboard counts as 300.
  height_.configured(width, height);
  resizeScreen();
  keyboardRoomChanged();
  stateChanged();  // the cursor rectangle may follow the surface's bottom
}

void WaylandDevice::resizeScreen() {
  // The screen is the surface as it is without a keyboard; points are surface units.
  const Rect bounds{0, 0, height_.width(), height_.fullHeight()};
  Screen& screen = Environment::current().screen();
  screen.bounds = bounds;
  screen.scale = scale_;
  screen.nativeScale = scale_;
  window_->setFrame(bounds);
}

void WaylandDevice::setAppDomain(std::string domain) {
  credentials_->setAppDomain(std::move(domain));
}

bool WaylandDevice::hardwareKeyboard() const {
  return hardwareKeyboard_->attached();
}

bool WaylandDevice::seatHasKeyboard() const {
  return keyboard_ && keyboard_->present();
}

// --- The toolkit's side -------------------------------------------------------------------------

void WaylandDevice::firstResponderChanged(TextInput*, TextInput* became) {
  stateChanged();
  // The keyboard leaves as the focus does, as the bridge expects of a keyboard: disabled now.
  if (!became) flushState();
}

void WaylandDevice::inputViewsReloaded(TextInput&) {
  stateChanged();
}

void WaylandDevice::textInputDidMoveToWindow(TextInput& input) {
  if (!input.window()) {
    // Only the device's own observer is removed; a peer set by someone else stays, and below it
    // also keeps the device from attaching one.
    if (dynamic_cast<InputObserver*>(input.peer().get())) input.setPeer(nullptr);
    return;
  }
  if (input.peer()) return;
  // The observer holds the device weakly, so an input that outlives the device reports to nobody.
  input.setPeer(std::make_shared<InputObserver>([device = weak_from_this()](TextInput& changed) {
    if (const std::shared_ptr<WaylandDevice> self = device.lock())
      self->inputChangedByCode(changed);
  }));
}

void WaylandDevice::inputChangedByCode(TextInput& input) {
  // Other inputs need no report, as flushState reads an input's whole state once it has the focus.
  if (&input == focusedInput()) stateChanged();
}

TextInput* WaylandDevice::focusedInput() const {
  return window_->firstResponder();
}

void WaylandDevice::stateChanged(bool byInputMethod) {
  // The change is the input method's own only when everything since the last flush was.
  changedByInputMethod_ = (stateDirty_ ? changedByInputMethod_ : true) && byInputMethod;
  stateDirty_ = true;
}

void WaylandDevice::flushState() {
  if (!stateDirty_ || !textInput_) return;
  // Cleared before the work, so that a change raised while flushing stays marked for the next
  // flush.
  stateDirty_ = false;
  TextInput* input = focusedInput();
  if (!input) {
    enabledFor_ = nullptr;
    textInput_->disable();
    keyboardRoomChanged();
    return;
  }
  TextInputState state;
  state.contentType = contentTypeFor(InputTraits::of(*input));
  // A secure field's text is never put into the state; surrounding stays empty.
  if (!input->isSecureTextEntry()) {
    state.surrounding =
        surroundingTextOf(input->text(), input->selectedTextRange(), input->markedTextRange());
  }
  // Uses the current height, not the full one, because the surface may be shortened by the
  // keyboard at this moment.
  state.cursorRectangle = cursorRectangleFor(*input, {0, 0, height_.width(), height_.height()});
  const auto& committed = textInput_->committed();
  const bool restart =
      std::exchange(restartPending_, false) || input != enabledFor_ ||
      (committed && (committed->contentType != state.contentType ||
                     committed->surrounding.has_value() != state.surrounding.has_value()));
  textInput_->enable(state, restart, changedByInputMethod_);
  // enable does nothing while the surface lacks text-input focus, so the input is remembered only
  // if text input really is enabled.
  if (textInput_->enabled()) enabledFor_ = input;
  keyboardRoomChanged();
}

// --- The compositor's side ----------------------------------------------------------------------

void WaylandDevice::textInputFocusChanged(bool entered) {
  // Forgetting the input makes the next flush enable anew, even for the same field.
  enabledFor_ = nullptr;
  if (entered) {
    restartPending_ = true;
    stateChanged();
  } else {
    keyboardRoomChanged();
  }
}

void WaylandDevice::inputMethodDone(const InputMethodEdits& edits, bool current) {
  // Queued even when nothing has to wait, so that it cannot overtake actions already held.
  heldActions_.emplace_back(edits);
  // While actions remain held no new state is announced here; dispatch does that once they have
  // all been applied.
  if (!applyHeldActions()) return;
  // Only the done that answers the latest commit may be answered with a new state; an older
  // one is followed by the done of that commit.
  if (current) stateChanged(true);
}

void WaylandDevice::keyPressed(const KeyPress& press) {
  heldActions_.emplace_back(press);
  if (applyHeldActions()) stateChanged();
}

bool WaylandDevice::applyHeldActions() {
  // An empty queue returns false, so callers announce a new state only when something was applied
  // and nothing is left.
  const bool held = !heldActions_.empty();
  heldByInputMethodOnly_ = true;
  while (!heldActions_.empty()) {
    // Asked before each action, since the one just applied may have started a request that the
    // rest must wait for.
    if (userEditsWait_ && userEditsWait_()) return false;
    // Taken off the queue before it is applied, so that code called from the edit does not find it
    // there again.
    const UserAction action = std::move(heldActions_.front());
    heldActions_.pop_front();
    heldByInputMethodOnly_ =
        heldByInputMethodOnly_ && std::holds_alternative<InputMethodEdits>(action);
    apply(action);
  }
  return held;
}

void WaylandDevice::apply(const UserAction& action) {
  TextInput* input = focusedInput();
  if (!input) return;  // the field has gone: nothing to type into
  const std::shared_ptr<View> keep = ownerOf(*window_, input);
  if (const auto* edits = std::get_if<InputMethodEdits>(&action)) {
    applyInputMethodEdits(*input, *edits);
    return;
  }
  const KeyPress& press = std::get<KeyPress>(action);
  switch (press.kind) {
    case KeyPress::Kind::Return:
      input->insertText(u"\n");
      break;
    case KeyPress::Kind::Delete:
      input->deleteBackward();
      break;
    case KeyPress::Kind::Text:
      input->insertText(fromUtf8(press.text));
      break;
    case KeyPress::Kind::None:
      // Such a key changes nothing but still leaves the queue, so it does not hold up later
      // actions.
      break;
  }
}

void WaylandDevice::keyboardRoomChanged() {
  // The enabled flag is passed on first because the height read next depends on it; without a text
  // input it is false.
  height_.textInputEnabled(textInput_ && textInput_->enabled());
  notifier_.heightChanged(height_.keyboardHeight());
}

}  // namespace platform::wayland
