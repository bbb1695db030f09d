// Whether a hardware keyboard is attached, as far as a page can tell: key presses that carry a
// physical key code reach a focused input while no soft keyboard has shown since it took the
// focus. A soft keyboard's presses carry no physical code (or the IME's "Unidentified" / 229),
// and a phone brings no soft keyboard up while a hardware one is in use. A soft keyboard that
// comes up says the opposite: from then on no hardware keyboard is reported.
var NkbWeb = typeof NkbWeb !== 'undefined' ? NkbWeb : {};

NkbWeb.HardwareKeyboardDetector = class {
  static isPhysicalKeyPress(event) {
    if (event.isComposing || event.keyCode === 229) return false;
    if (!event.code || event.code === 'Unidentified') return false;
    return event.key !== 'Unidentified' && event.key !== 'Process';
  }

  // `onChange(attached)` hears every change.
  constructor(onChange) {
    this.onChange = onChange;
    this.attached = false;
    this.softKeyboardShownSinceFocus = false;
  }

  inputFocused() { this.softKeyboardShownSinceFocus = false; }

  // A key press on a focused input.
  keyPressed(event) {
    if (this.softKeyboardShownSinceFocus) return;
    if (NkbWeb.HardwareKeyboardDetector.isPhysicalKeyPress(event)) this.set(true);
  }

  softKeyboardHeightChanged(height) {
    if (height <= 0) return;
    this.softKeyboardShownSinceFocus = true;
    this.set(false);
  }

  set(attached) {
    if (attached === this.attached) return;
    this.attached = attached;
    this.onChange(attached);
  }
};
