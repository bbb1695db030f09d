// How much of the page a soft keyboard covers, in CSS pixels at page scale 1, from the two
// sources a browser offers: the visual viewport, which shrinks when the keyboard comes up, and
// the VirtualKeyboard API's geometry where the browser has it.
//
// The visual viewport's height also shrinks when the user zooms in, so it is measured at page
// scale 1 (height x scale). Its height without a keyboard is not known beforehand: the tallest
// one seen is the baseline, kept per window width so that turning the phone starts afresh. The
// window's width counts a classic scrollbar in, so that one coming or going as the shorter page
// overflows (a desktop browser's) is no turn of the phone: the layout width would change. Where
// both sources report, the larger wins (a browser that shrinks the viewport and reports the
// geometry describes one keyboard, not two).
var NkbWeb = typeof NkbWeb !== 'undefined' ? NkbWeb : {};

NkbWeb.KeyboardGeometry = class {
  // `onChange(height)` hears every change of the covered height. `win` is the page's window.
  constructor(win, onChange) {
    this.win = win;
    this.onChange = onChange;
    this.baselines = new Map();
    this.virtualKeyboardHeight = 0;
    this.height = 0;
    this.update = this.update.bind(this);

    const viewport = win.visualViewport;
    if (viewport) {
      viewport.addEventListener('resize', this.update);
      viewport.addEventListener('scroll', this.update);
    }
    win.addEventListener('resize', this.update);
    const virtualKeyboard = win.navigator.virtualKeyboard;
    this.onGeometryChange = () => {
      this.virtualKeyboardHeight = Math.max(0, virtualKeyboard.boundingRect.height || 0);
      this.update();
    };
    if (virtualKeyboard) virtualKeyboard.addEventListener('geometrychange', this.onGeometryChange);
    this.measureViewport();
  }

  // Stops listening: the page's device is going away.
  stop() {
    const viewport = this.win.visualViewport;
    if (viewport) {
      viewport.removeEventListener('resize', this.update);
      viewport.removeEventListener('scroll', this.update);
    }
    this.win.removeEventListener('resize', this.update);
    const virtualKeyboard = this.win.navigator.virtualKeyboard;
    if (virtualKeyboard) {
      virtualKeyboard.removeEventListener('geometrychange', this.onGeometryChange);
    }
  }

  // The covered height now, in CSS pixels at page scale 1.
  currentHeight() { return this.height; }

  // The visible height at page scale 1 and the baseline for the current window width, raised to
  // the visible height when that is taller. Without a visual viewport there is nothing to learn.
  measureViewport() {
    const viewport = this.win.visualViewport;
    if (!viewport) return 0;
    const visible = viewport.height * (viewport.scale || 1);
    const width = this.win.innerWidth;
    const baseline = Math.max(this.baselines.get(width) || 0, visible);
    this.baselines.set(width, baseline);
    return Math.max(0, baseline - visible);
  }

  update() {
    const height = Math.round(Math.max(this.measureViewport(), this.virtualKeyboardHeight));
    if (height === this.height) return;
    this.height = height;
    this.onChange(height);
  }
};
