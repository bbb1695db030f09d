// The main queue's one timer: the toolkit names the earliest due time of its queue, on the clock
// that performance.now() reads (in seconds), and the timer runs the due work when that comes.
var NkbWeb = typeof NkbWeb !== 'undefined' ? NkbWeb : {};

NkbWeb.MainQueueTimer = class {
  // setTimeout's delay is a signed 32-bit count of milliseconds; a longer one fires at once.
  static get longestDelayMs() { return 0x7fffffff; }

  // `runDue()` runs the work that is due; `clock` has now() in milliseconds (performance).
  constructor(runDue, clock) {
    this.runDue = runDue;
    this.clock = clock;
    this.handle = null;
  }

  // Arms the timer for `dueSeconds`, replacing the one armed before; null disarms it. A due time
  // that has passed runs at the next turn of the event loop, never inside this call.
  arm(dueSeconds) {
    if (this.handle !== null) clearTimeout(this.handle);
    this.handle = null;
    if (dueSeconds === null || !Number.isFinite(dueSeconds)) return;
    this.wait(dueSeconds * 1000);
  }

  // A browser's timer may fire a fraction of a millisecond before the clock reaches its time:
  // the work runs only once the clock says it is due.
  wait(dueMs) {
    const delay =
        Math.min(Math.max(0, dueMs - this.clock.now()), NkbWeb.MainQueueTimer.longestDelayMs);
    this.handle = setTimeout(() => {
      this.handle = null;
      if (this.clock.now() < dueMs) {
        this.wait(dueMs);
      } else {
        this.runDue();
      }
    }, Math.ceil(delay));
  }
};
