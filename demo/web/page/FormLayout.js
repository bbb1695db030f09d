// Where the playground draws each thing, in CSS pixels of the canvas: a header with the title and
// the buttons, the engine's keyboard status, the latest callbacks and the form. A narrow screen (a
// phone) stacks them, the status and callbacks above the form so that they stay in sight above the
// keyboard; a wide one puts the form on the left and the status and callbacks beside it.
var NkbPlayground = typeof NkbPlayground !== 'undefined' ? NkbPlayground : {};

NkbPlayground.FormLayout = {
  margin: 12,
  headerHeight: 52,
  buttonHeight: 34,
  statusLineHeight: 20,
  statusLines: 3,
  callbackLineHeight: 16,
  labelHeight: 18,
  boxHeight: 36,
  rowGap: 8,
  wideFrom: 760,
  buttons: [
    {name: 'save', label: 'Save credentials', width: 136},
    {name: 'detach', label: 'Detach', width: 72},
  ],

  rowHeight() { return this.labelHeight + this.boxHeight + this.rowGap; },

  // The whole layout for a canvas of `width` x `height` with `fieldCount` fields, the form scrolled
  // down by `scroll` pixels.
  compute(width, height, fieldCount, scroll) {
    const m = this.margin;
    const layout = {width, height, wide: width >= this.wideFrom};
    layout.header = {x: 0, y: 0, width, height: this.headerHeight};
    layout.buttons = this.placeButtons(width);
    const statusHeight = this.statusLines * this.statusLineHeight;
    let form;
    let side;
    if (layout.wide) {
      const formWidth = Math.min(480, Math.floor(width / 2));
      form = {x: m, y: this.headerHeight, width: formWidth - m, height: height - this.headerHeight};
      side = {x: formWidth + 2 * m, y: this.headerHeight + m, width: width - formWidth - 3 * m};
      side.height = height - side.y - m;
    } else {
      side = {x: m, y: this.headerHeight + m / 2, width: width - 2 * m};
      side.height = statusHeight + this.callbackLineHeight * 6;
      const top = side.y + side.height;
      form = {x: m, y: top, width: width - 2 * m, height: height - top};
    }
    layout.status = {x: side.x, y: side.y, width: side.width, height: statusHeight};
    layout.callbacks = {
      x: side.x,
      y: side.y + statusHeight,
      width: side.width,
      height: Math.max(0, side.height - statusHeight),
    };
    layout.form = form;
    layout.contentHeight = fieldCount * this.rowHeight() + this.rowGap;
    layout.scroll = this.clampScroll(layout, scroll);
    layout.fields = [];
    for (let i = 0; i < fieldCount; ++i) {
      const top = form.y + this.rowGap + i * this.rowHeight() - layout.scroll;
      layout.fields.push({
        label: {x: form.x, y: top, width: form.width, height: this.labelHeight},
        box: {x: form.x, y: top + this.labelHeight, width: form.width, height: this.boxHeight},
      });
    }
    return layout;
  },

  placeButtons(width) {
    const buttons = [];
    let right = width - this.margin;
    for (let i = this.buttons.length - 1; i >= 0; --i) {
      const button = this.buttons[i];
      right -= button.width;
      buttons.unshift({
        name: button.name,
        label: button.label,
        x: right,
        y: (this.headerHeight - this.buttonHeight) / 2,
        width: button.width,
        height: this.buttonHeight,
      });
      right -= 8;
    }
    return buttons;
  },

  clampScroll(layout, scroll) {
    const most = Math.max(0, layout.contentHeight - layout.form.height);
    return Math.min(Math.max(0, scroll), most);
  },

  // The scroll that shows the whole row of field `index` in the form, moving as little as it can.
  scrollToShow(layout, index, scroll) {
    const top = this.rowGap + index * this.rowHeight();
    const bottom = top + this.rowHeight();
    if (top < scroll) return this.clampScroll(layout, top - this.rowGap);
    if (bottom > scroll + layout.form.height) {
      return this.clampScroll(layout, bottom - layout.form.height);
    }
    return this.clampScroll(layout, scroll);
  },

  // What lies at (x, y): {field: index}, {button: name} or null. A field is reached through its
  // label as well as its box, and only where the form is visible.
  hit(layout, x, y) {
    const inside = (r) => x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
    for (const button of layout.buttons) {
      if (inside(button)) return {button: button.name};
    }
    if (!inside(layout.form)) return null;
    for (let i = 0; i < layout.fields.length; ++i) {
      const {label, box} = layout.fields[i];
      if (inside(label) || inside(box)) return {field: i};
    }
    return null;
  },
};
