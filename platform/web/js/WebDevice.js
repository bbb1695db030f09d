// The browser as the toolkit's device: the DOM peers of the toolkit's text inputs, the soft
// keyboard's geometry, the main queue's timer, the credential store, the hardware keyboard and
// the live region that announcements go to.
//
// It talks to the toolkit through a port, which the wasm glue implements with the toolkit's C++
// entry points (the tests can give it a model of their own):
//   userReplace(id, start, end, text) -> bool   the user's edit; true when the toolkit took it
//   setMarkedText(id, text, start, end) -> bool an input method's marked text in place of the
//                                               marked text (or the selection), `text`'s
//                                               start..end selected; true when the toolkit took it
//   commitMarkedText(id)                        the input method committed its marked text
//   commitText(id, text) -> bool                the input method committed `text` in place of
//                                               the marked text (or the selection); true when
//                                               the toolkit took it
//   toolkitText(id) -> text or null             what the toolkit holds, read when an event needs
//   toolkitSelection(id) -> {start, end,        it (null for an input it no longer has): its
//       marked: {start, end} or null, length}   text, selection, marked range and the text's
//       or null                                 length; the peers keep no copy
//   pressReturn(id), pressDelete(id)            the Return and delete keys
//   userSelect(id, start, end)                  the user moved the selection
//   userDismiss(id)                             the user dismissed the keyboard
//   keyboardHeightChanged(height)               the soft keyboard's height, CSS px at scale 1
//   hardwareKeyboardChanged(attached)
//   runDue()                                    the main queue's timer fired
//   credentialStored(request, error)            a credential request ended (error: text or null)
//   userGestureHandled()                        the page has handled a tap, click or key
//   engineView() -> Element or null             the element the engine draws on, which field
//                                               rectangles are relative to (optional)
// The toolkit calls the methods below in return, with the same input ids.
var NkbWeb = typeof NkbWeb !== 'undefined' ? NkbWeb : {};

NkbWeb.WebDevice = class {
  constructor(win, port) {
    this.win = win;
    this.doc = win.document;
    this.port = port;
    this.peers = new Map();
    this.movingFocus = false;
    this.destroyed = false;
    this.reportScheduled = false;
    this.reportedHeight = 0;
    this.keyboardWatch = null;
    this.loginForm = null;
    this.timer = new NkbWeb.MainQueueTimer(() => port.runDue(), win.performance);
    this.credentials = new NkbWeb.CredentialSaver(win, () => this.submitLoginForm());
    this.hardwareKeyboard =
        new NkbWeb.HardwareKeyboardDetector((attached) => port.hardwareKeyboardChanged(attached));
    this.keyboard = new NkbWeb.KeyboardGeometry(win, () => this.reportKeyboard());
    this.liveRegion = new NkbWeb.LiveRegion(win);
    // Every listener on the page is kept here, so that destroy() takes them all away.
    this.pageListeners = [];
    this.listenOn(this.doc, 'selectionchange', () => {
      const peer = this.focusedPeer();
      if (peer) peer.onSelectionChange();
    });
    // A show request that the game makes while handling the user's tap, click or key is carried
    // out before the gesture ends: a phone's browser raises its keyboard only for a focus made
    // then. Listeners on the window hear an event after those of the element it happened on.
    for (const type of ['touchend', 'mouseup', 'click', 'keydown']) {
      this.listenOn(win, type, () => port.userGestureHandled());
    }
    // A tap on the game's own surface must not take the focus from the input being edited: on
    // the phone only the user's dismissal, or the game, ends editing.
    this.listenOn(this.doc, 'mousedown', (event) => {
      if (this.focusedPeer() && !NkbWeb.WebDevice.takesFocus(event.target)) event.preventDefault();
    }, true);
  }

  // While an input is being edited and no keyboard has been seen, the viewport is measured this
  // often, this many times: some browsers (Safari) raise no event when their keyboard comes up.
  static get keyboardWatchIntervalMs() { return 100; }
  static get keyboardWatchPasses() { return 30; }

  listenOn(target, type, listener, capture) {
    target.addEventListener(type, listener, capture === true);
    this.pageListeners.push({target, type, listener, capture: capture === true});
  }

  // Takes the device off the page: its elements, listeners and timer. The toolkit's later calls
  // find no peer, and nothing reaches the port any more.
  destroy() {
    this.destroyed = true;
    for (const entry of this.pageListeners) {
      entry.target.removeEventListener(entry.type, entry.listener, entry.capture);
    }
    this.pageListeners = [];
    this.keyboard.stop();
    this.stopKeyboardWatch();
    this.timer.arm(null);
    this.timer = {arm: () => {}};
    for (const id of Array.from(this.peers.keys())) this.removeInput(id);
    if (this.loginForm) this.loginForm.remove();
    this.loginForm = null;
    this.liveRegion.destroy();
    NkbWeb.FieldPlacement.removeStyle(this.doc);
  }

  static takesFocus(target) {
    if (!target || !target.closest) return false;
    return target.closest(
               'input, textarea, select, button, a[href], [contenteditable], ' +
               '[tabindex]') !== null;
  }

  // The screen in CSS pixels and the pixels per CSS pixel.
  screen() {
    return {
      width: this.doc.documentElement.clientWidth,
      height: this.win.innerHeight,
      scale: this.win.devicePixelRatio || 1,
    };
  }

  // --- The toolkit's side -----------------------------------------------------------------------

  createInput(id, multiline) {
    this.removeInput(id);
    if (this.destroyed) return;
    this.peers.set(id, new NkbWeb.DomPeer(this, id, multiline));
  }

  removeInput(id) {
    const peer = this.peers.get(id);
    if (!peer) return;
    this.peers.delete(id);
    peer.remove();
  }

  peer(id) { return this.peers.get(id); }

  // Puts a peer's element where it belongs: a login input in the login form, any other in the
  // page's body. An element that moves while it has the focus keeps it.
  adopt(peer) {
    const parent = peer.isLoginInput() ? this.loginFormElement() : this.doc.body;
    if (peer.element.parentNode === parent) return;
    const focused = peer.isFocused();
    this.focusMovedByCode(() => {
      parent.appendChild(peer.element);
      if (focused) peer.element.focus({preventScroll: true});
    });
  }

  // The one form of the login inputs, made when the first one comes. It never navigates: a
  // submission (the device's own, or Enter in a login input) is only for the password managers.
  loginFormElement() {
    if (!this.loginForm) {
      const form = this.doc.createElement('form');
      form.setAttribute('method', 'post');
      form.setAttribute('autocomplete', 'on');
      form.dataset.nkbLogin = '';
      form.addEventListener('submit', (event) => event.preventDefault());
      this.doc.body.appendChild(form);
      this.loginForm = form;
    }
    return this.loginForm;
  }

  // Submits the login form, as a page does when the user logs in: where the Credential
  // Management API is missing (Safari, Firefox), that is when the browser offers to save.
  submitLoginForm() {
    const form = this.loginFormElement();
    if (typeof form.requestSubmit === 'function') {
      form.requestSubmit();
    } else {
      form.dispatchEvent(new this.win.Event('submit', {bubbles: true, cancelable: true}));
    }
  }

  // Code's changes to the peer of input `id`; one that has gone hears nothing. (The scripts keep
  // to syntax that Emscripten's minifier reads: no optional chaining.)
  withPeer(id, change) {
    const peer = this.peers.get(id);
    if (peer) change(peer);
  }

  setText(id, text, start, end) { this.withPeer(id, (peer) => peer.setText(text, start, end)); }

  setSelection(id, start, end) { this.withPeer(id, (peer) => peer.setSelection(start, end)); }

  setTraits(id, traits) { this.withPeer(id, (peer) => peer.setTraits(traits)); }

  // `description`: {label, placeholder}, each a text or null.
  setDescription(id, description) {
    this.withPeer(id, (peer) => peer.setDescription(description));
  }

  setFieldRect(id, rect) { this.withPeer(id, (peer) => peer.setFieldRect(rect)); }

  // The engine's surface on the page (the port names it), which field rectangles are relative
  // to; null for the page itself.
  engineView() { return this.port.engineView ? this.port.engineView() || null : null; }

  focus(id) { this.withPeer(id, (peer) => peer.focus()); }

  // The toolkit ended the input method's composition in input `id`.
  endComposition(id) { this.withPeer(id, (peer) => peer.endComposition()); }

  blur(id) { this.withPeer(id, (peer) => peer.blur()); }

  // The game's message for the visitor's screen reader.
  announce(message) {
    if (!this.destroyed) this.liveRegion.announce(message);
  }

  armTimer(dueSeconds) { this.timer.arm(dueSeconds); }

  // Whether `domain` is a public suffix, as the browser's cookie rules tell it: one of
  // CookieSuffixProbe's answers.
  cookieSuffixAnswer(domain) { return NkbWeb.CookieSuffixProbe.answer(this.win, domain); }

  storeCredential(request, domain, account, password) {
    this.credentials.store(domain, account, password)
        .then((error) => this.port.credentialStored(request, error));
  }

  // --- Focus and the keyboard -------------------------------------------------------------------

  focusedPeer() {
    for (const peer of this.peers.values()) {
      if (peer.isFocused()) return peer;
    }
    return null;
  }

  // Runs `move`, which focuses or blurs an element for the toolkit: the blur it causes is no
  // dismissal, and the keyboard is measured once the focus has settled.
  focusMovedByCode(move) {
    const moving = this.movingFocus;
    this.movingFocus = true;
    try {
      move();
    } finally {
      this.movingFocus = moving;
    }
    this.scheduleKeyboardReport();
  }

  inputFocused(peer) {
    this.hardwareKeyboard.inputFocused();
    this.scheduleKeyboardReport();
    this.watchKeyboard();
  }

  // Measures the viewport on a timer while an input is being edited and no keyboard has been
  // reported, for a few seconds at most: a keyboard whose browser raises no event is still
  // reported. Nothing is measured while no input is being edited.
  watchKeyboard() {
    if (this.keyboardWatch !== null || this.reportedHeight > 0) return;
    let passes = NkbWeb.WebDevice.keyboardWatchPasses;
    this.keyboardWatch = this.win.setInterval(() => {
      this.keyboard.update();
      if (--passes <= 0 || this.reportedHeight > 0 || !this.focusedPeer()) this.stopKeyboardWatch();
    }, NkbWeb.WebDevice.keyboardWatchIntervalMs);
  }

  stopKeyboardWatch() {
    if (this.keyboardWatch === null) return;
    this.win.clearInterval(this.keyboardWatch);
    this.keyboardWatch = null;
  }

  inputBlurred(peer) {
    this.scheduleKeyboardReport();
    if (this.movingFocus) return;
    // The window lost the focus (another tab, another app): the input keeps it.
    if (this.doc.activeElement === peer.element) return;
    this.port.userDismiss(peer.id);
  }

  keyPressed(event) { this.hardwareKeyboard.keyPressed(event); }

  // A focus that moves from one input to another within one task keeps the keyboard up: the
  // height is measured after the task, not between the blur and the focus.
  scheduleKeyboardReport() {
    if (this.reportScheduled) return;
    this.reportScheduled = true;
    queueMicrotask(() => {
      this.reportScheduled = false;
      this.reportKeyboard();
    });
  }

  // The keyboard counts only while one of the peers holds the focus: other changes of the
  // viewport (a browser's toolbar, a resized window) are not a keyboard. A keyboard that goes
  // while the input keeps the focus was closed by the user (a phone's back or hide key).
  reportKeyboard() {
    const peer = this.focusedPeer();
    if (!peer) this.stopKeyboardWatch();
    const height = peer ? this.keyboard.currentHeight() : 0;
    if (height === this.reportedHeight) return;
    if (peer && height === 0 && !this.movingFocus) {
      this.focusMovedByCode(() => peer.element.blur());
      this.port.userDismiss(peer.id);
    }
    this.reportedHeight = height;
    this.hardwareKeyboard.softKeyboardHeightChanged(height);
    this.port.keyboardHeightChanged(height);
  }
};
