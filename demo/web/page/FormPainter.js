// Draws the playground from the engine's state on a canvas, as a game draws its own UI: the form's
// fields with their labels and texts (a secure field's text comes as bullets), the caret, the
// selection and the input method's composition in the field being edited, the keyboard as the
// callbacks reported it, and the latest callbacks.
var NkbPlayground = typeof NkbPlayground !== 'undefined' ? NkbPlayground : {};

NkbPlayground.FormPainter = {
  colors: {
    page: '#f3f4f6',
    header: '#1f2937',
    headerText: '#ffffff',
    button: '#374151',
    buttonText: '#ffffff',
    label: '#4b5563',
    box: '#ffffff',
    border: '#c4c8cf',
    focus: '#2563eb',
    selection: 'rgba(37, 99, 235, 0.25)',
    text: '#111827',
    muted: '#6b7280',
  },
  font: 'system-ui, -apple-system, "Segoe UI", Roboto, sans-serif',
  mono: 'ui-monospace, "DejaVu Sans Mono", Menlo, monospace',

  // `log` is the latest line of the bridge's log, or null.
  draw(ctx, layout, state, log) {
    const c = this.colors;
    ctx.fillStyle = c.page;
    ctx.fillRect(0, 0, layout.width, layout.height);
    this.drawForm(ctx, layout, state);
    this.drawHeader(ctx, layout);
    this.drawStatus(ctx, layout.status, state, log);
    this.drawCallbacks(ctx, layout.callbacks, state);
  },

  drawHeader(ctx, layout) {
    const c = this.colors;
    const h = layout.header;
    ctx.fillStyle = c.header;
    ctx.fillRect(h.x, h.y, h.width, h.height);
    ctx.fillStyle = c.headerText;
    ctx.font = `600 17px ${this.font}`;
    ctx.textBaseline = 'middle';
    ctx.fillText('Playground', 12, h.height / 2);
    ctx.font = `14px ${this.font}`;
    ctx.textAlign = 'center';
    for (const button of layout.buttons) {
      ctx.fillStyle = c.button;
      this.roundRect(ctx, button, 6);
      ctx.fill();
      ctx.fillStyle = c.buttonText;
      ctx.fillText(button.label, button.x + button.width / 2, button.y + button.height / 2);
    }
    ctx.textAlign = 'start';
  },

  drawStatus(ctx, area, state, log) {
    const keyboard = state.keyboardShown ?
        `shown, ${state.keyboardHeightPixels} px` :
        (state.keyboardHeightPixels > 0 ? `hidden (${state.keyboardHeightPixels} px)` : 'hidden');
    const focused = state.focused === null ? 'none (tap a field or press Tab)' :
                                             state.fields[state.focused].label;
    const lines = [
      [
        'Keyboard',
        `${keyboard} · hardware keyboard: ${state.hardwareKeyboard ? 'attached' : 'none'}`
      ],
      ['Focused', focused],
      ['Log', log === null ? '—' : log],
    ];
    ctx.textBaseline = 'middle';
    lines.forEach(([name, value], i) => {
      const y = area.y + (i + 0.5) * (area.height / lines.length);
      ctx.fillStyle = this.colors.text;
      ctx.font = `600 13px ${this.font}`;
      ctx.fillText(name, area.x, y);
      ctx.fillStyle = this.colors.label;
      ctx.font = `13px ${this.font}`;
      this.fillClipped(ctx, value, area.x + 76, y, area.width - 76);
    });
  },

  drawCallbacks(ctx, area, state) {
    const lineHeight = 16;
    const room = Math.floor(area.height / lineHeight) - 1;
    if (room < 1) return;
    ctx.textBaseline = 'middle';
    ctx.fillStyle = this.colors.text;
    ctx.font = `600 13px ${this.font}`;
    ctx.fillText(
        `Last callbacks (${state.callbackCount} in all, newest last)`, area.x,
        area.y + lineHeight / 2);
    ctx.font = `12px ${this.mono}`;
    ctx.fillStyle = this.colors.label;
    // The newest lines that fit, each wrapped (its continuation indented), the newest last.
    const shown = [];
    for (const line of state.callbackLines.slice().reverse()) {
      const parts = this.wrapped(ctx, line.trim(), area.width - 16);
      if (shown.length + parts.length > room) break;
      shown.unshift(...parts.map((part, i) => (i === 0 ? '' : '  ') + part));
    }
    shown.forEach((part, i) => {
      this.fillClipped(ctx, part, area.x, area.y + (i + 1.5) * lineHeight, area.width);
    });
  },

  drawForm(ctx, layout, state) {
    const form = layout.form;
    ctx.save();
    ctx.beginPath();
    ctx.rect(form.x - 4, form.y, form.width + 8, form.height);
    ctx.clip();
    state.fields.forEach((field, i) => {
      const place = layout.fields[i];
      if (place.box.y + place.box.height < form.y || place.label.y > form.y + form.height) return;
      this.drawField(ctx, place, field, state.focused === i, state.editing === i);
    });
    ctx.restore();
    // Fields scrolled up under the panel above are cut by a rule, not left hanging.
    if (layout.scroll > 0) {
      ctx.fillStyle = this.colors.border;
      ctx.fillRect(0, form.y, layout.width, 1);
    }
  },

  drawField(ctx, place, field, focused, editing) {
    const c = this.colors;
    ctx.textBaseline = 'middle';
    ctx.font = `${focused ? '600 ' : ''}13px ${this.font}`;
    ctx.fillStyle = focused ? c.focus : c.label;
    ctx.fillText(field.label, place.label.x + 2, place.label.y + place.label.height / 2);

    const box = place.box;
    ctx.fillStyle = c.box;
    this.roundRect(ctx, box, 6);
    ctx.fill();
    ctx.lineWidth = focused ? 2 : 1;
    ctx.strokeStyle = focused ? c.focus : c.border;
    ctx.stroke();
    this.drawFieldText(ctx, box, field, editing);
  },

  // The text, scrolled so that the caret stays in the box; in the field being edited, the
  // selection behind it, the composition underlined and the caret at the selection's end.
  drawFieldText(ctx, box, field, editing) {
    const padding = 10;
    const inner = {x: box.x + padding, width: box.width - 2 * padding};
    // A line break is drawn as a sign, one code point for one, so positions stay as they are.
    const chars = Array.from(field.text.replace(/\n/g, '↵'));
    ctx.font = `16px ${this.font}`;
    const xAt = (position) => ctx.measureText(chars.slice(0, position).join('')).width;
    const caretX = xAt(field.selectionEnd);
    const shift = editing ? Math.max(0, caretX - inner.width + 2) : 0;
    const middle = box.y + box.height / 2;

    ctx.save();
    ctx.beginPath();
    ctx.rect(box.x + 2, box.y + 2, box.width - 4, box.height - 4);
    ctx.clip();
    const left = inner.x - shift;
    if (editing && field.selectionEnd > field.selectionStart) {
      const from = xAt(field.selectionStart);
      ctx.fillStyle = this.colors.selection;
      ctx.fillRect(left + from, box.y + 7, caretX - from, box.height - 14);
    }
    ctx.fillStyle = this.colors.text;
    ctx.fillText(chars.join(''), left, middle);
    if (editing && field.compositionStart >= 0 && field.compositionEnd > field.compositionStart) {
      const from = xAt(field.compositionStart);
      ctx.fillRect(left + from, middle + 9, xAt(field.compositionEnd) - from, 1.5);
    }
    if (editing) {
      ctx.fillStyle = this.colors.focus;
      ctx.fillRect(left + caretX + 1, box.y + 7, 2, box.height - 14);
    }
    ctx.restore();
  },

  // `text` in lines no wider than `width`, each broken after its last space where that leaves it
  // more than half full, else where the width ends.
  wrapped(ctx, text, width) {
    const chars = Array.from(text);
    const lines = [];
    let start = 0;
    do {
      let end = start + 1;
      while (end < chars.length &&
             ctx.measureText(chars.slice(start, end + 1).join('')).width <= width)
        ++end;
      if (end < chars.length) {
        const space = chars.lastIndexOf(' ', end - 1);
        if (space >= start && space + 1 - start > (end - start) / 2) end = space + 1;
      }
      lines.push(chars.slice(start, end).join(''));
      start = end;
    } while (start < chars.length);
    return lines;
  },

  // `text` cut with an ellipsis to fit `width`.
  fillClipped(ctx, text, x, y, width) {
    if (ctx.measureText(text).width <= width) {
      ctx.fillText(text, x, y);
      return;
    }
    const chars = Array.from(text);
    let count = chars.length;
    while (count > 0 && ctx.measureText(chars.slice(0, count).join('') + '…').width > width)
      --count;
    ctx.fillText(chars.slice(0, count).join('') + '…', x, y);
  },

  roundRect(ctx, r, radius) {
    ctx.beginPath();
    ctx.moveTo(r.x + radius, r.y);
    ctx.arcTo(r.x + r.width, r.y, r.x + r.width, r.y + r.height, radius);
    ctx.arcTo(r.x + r.width, r.y + r.height, r.x, r.y + r.height, radius);
    ctx.arcTo(r.x, r.y + r.height, r.x, r.y, radius);
    ctx.arcTo(r.x, r.y, r.x + r.width, r.y, radius);
    ctx.closePath();
  },
};
