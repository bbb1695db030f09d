// The page's polite live region, where the game's announcements go for the visitor's screen
// reader (VoiceOver, TalkBack, NVDA, Orca) to say once it has finished what it is saying.
//
// A screen reader hears what is added to a region that is already on the page (a region that
// arrives with its text is not heard), so the region is made with the device and kept empty:
// each message is a child of its own, added to it, which is heard even when it repeats the last
// one, and removed once it has been read, so that nothing of it remains to be found by browsing.
// The region takes no room, never the focus, and the pointer passes through it.
var NkbWeb = typeof NkbWeb !== 'undefined' ? NkbWeb : {};

NkbWeb.LiveRegion = class {
  static get style() {
    return 'position:fixed;left:0;top:0;width:1px;height:1px;margin:-1px;padding:0;border:0;' +
        'overflow:hidden;clip-path:inset(50%);white-space:nowrap;pointer-events:none';
  }

  // How long a message stays in the region: a screen reader may say it only after what it was
  // saying (the newly focused field's name, say), and some read the text when they come to it.
  static get messageLifetimeMs() { return 3000; }

  constructor(win) {
    this.win = win;
    this.doc = win.document;
    this.element = null;
    this.destroyed = false;
    this.timers = new Set();
    // The page may not have its body yet when the device starts.
    if (this.doc.body) {
      this.region();
    } else {
      this.doc.addEventListener('DOMContentLoaded', () => this.region(), {once: true});
    }
  }

  region() {
    if (!this.element && !this.destroyed && this.doc.body) {
      const element = this.doc.createElement('div');
      element.setAttribute('aria-live', 'polite');
      element.setAttribute('aria-atomic', 'false');
      element.setAttribute('style', NkbWeb.LiveRegion.style);
      element.dataset.nkbAnnouncements = '';
      this.doc.body.appendChild(element);
      this.element = element;
    }
    return this.element;
  }

  announce(message) {
    const region = this.region();
    if (!region) return;
    const line = this.doc.createElement('div');
    line.textContent = message;
    region.appendChild(line);
    const timer = this.win.setTimeout(() => {
      this.timers.delete(timer);
      line.remove();
    }, NkbWeb.LiveRegion.messageLifetimeMs);
    this.timers.add(timer);
  }

  destroy() {
    this.destroyed = true;
    for (const timer of this.timers) this.win.clearTimeout(timer);
    this.timers.clear();
    if (this.element) this.element.remove();
    this.element = null;
  }
};
