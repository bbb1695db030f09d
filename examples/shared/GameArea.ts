// The element a game fills: the window's size, followed through resizes and rotations. While the
// game edits a field the keyboard is up or on its way, and a browser that shrinks the window for
// it changes the height alone: the game keeps its height then (the keyboard covers the bottom of
// the canvas, and the game lifts the field above it, as where the keyboard overlays the page) and
// takes the window's height again once the field is left. A change of width (a rotation) is
// always followed.
export class GameArea {
  private width = 0;
  private height = 0;

  constructor(readonly element: HTMLElement, private readonly editing: () => boolean) {
    this.follow(false);
    // Before the game's own listener: the element has its new size when the game reads it.
    window.addEventListener('resize', () => this.follow(this.editing()));
  }

  // The window's size again, now that no field is edited. The game's scale manager follows its
  // element on the window's resize event, which this change comes without: it gets one.
  settle(): void {
    if (this.follow(false)) window.dispatchEvent(new Event('resize'));
  }

  // Whether the element's size changed.
  private follow(keepHeight: boolean): boolean {
    const width = window.innerWidth;
    const height = keepHeight && width === this.width ? this.height : window.innerHeight;
    if (width === this.width && height === this.height) return false;
    this.width = width;
    this.height = height;
    this.element.style.width = `${width}px`;
    this.element.style.height = `${height}px`;
    return true;
  }
}
