// The chat box, drawn with PixiJS: a name field, a multi-line message field and a send button;
// the keyboard bridge does the typing. A tap on a field shows the keyboard for it with its
// rectangle; each `textedit` redraws its text, caret and selection, and an input method's
// composition is drawn underlined; a refused edit flashes the field; Done (or Next) moves on; the
// keyboard's height lifts the box above it. The box is laid out anew whenever the renderer takes a
// new size (the application follows the page's resizes and rotations).
import {Application, CanvasTextMetrics, Container, Graphics, Text, TextStyle} from 'pixi.js';
import {createKeyboardBridge, type FieldRect, type KeyboardBridge} from 'nkb';
import {textFamilies} from '../../shared/emojiFont';
import {capped, chatLayout, fieldRect, fieldSetups, layout, liftFor, messageLimit, sendButtonRect, type ChatLayout,
        type FieldSetup} from './fields';

interface Field {
  setup: FieldSetup;
  text: string;
  selectionStart: number;
  selectionEnd: number;
  // The input method's marked text, or null.
  composition: {start: number; end: number} | null;
  flashing: boolean;
  label: Text;
  shown: Text;
  box: Graphics;
  marks: Graphics;
}

const base = {fontFamily: textFamilies, fontSize: 20, fill: '#f4f6fb', lineHeight: layout.lineHeight};
const style = new TextStyle(base);
const flashMs = 400;

export class ChatBox {
  bridge: KeyboardBridge | null = null;
  fields: Field[] = [];
  messages: string[] = [];
  focused = -1;
  lift = 0;
  flashes = 0;
  private keyboardCss = 0;
  private readonly form = new Container();
  private readonly title = new Text({text: 'Chat', style: {...base, fontSize: 30, lineHeight: 36}});
  // The latest messages, their last line at the bottom of their area, older ones cut at its top.
  private readonly log = new Text({text: '', style: {...base, fontSize: 16, lineHeight: 22, wordWrap: true}});
  private readonly logMask = new Graphics();
  private readonly status = new Text({text: '', style: {...base, fontSize: 16, lineHeight: 20}});
  private readonly sendButton = new Graphics();
  private readonly sendLabel = new Text({text: 'Send', style});
  private placed!: ChatLayout;
  // Called when the game leaves its fields (the page may take its own size again).
  onLeftFields: () => void = () => {};

  constructor(private readonly app: Application) {}

  async start(): Promise<void> {
    this.app.stage.addChild(this.form);
    this.log.mask = this.logMask;
    this.form.addChild(this.title, this.logMask, this.log);
    fieldSetups.forEach((setup) => {
      const label = new Text({text: setup.label, style: {...base, fontSize: 16, lineHeight: 20}});
      const box = new Graphics();
      const marks = new Graphics();
      const shown = new Text({text: '', style});
      this.form.addChild(label, box, marks, shown);
      this.fields.push({setup, text: '', selectionStart: 0, selectionEnd: 0, composition: null, flashing: false, label, shown, box,
                        marks});
    });
    this.form.addChild(this.sendButton, this.sendLabel, this.status);
    this.place();
    this.app.renderer.on('resize', () => {
      this.place();
      this.relayout(true);
    });

    this.app.stage.eventMode = 'static';
    this.app.stage.hitArea = this.app.screen;
    this.app.stage.on('pointertap', (event) => this.tapped(event.global.x, event.global.y));

    const bridge = await createKeyboardBridge({canvas: this.app.canvas});
    this.bridge = bridge;
    bridge.on('textedit', (edit) => this.edited(edit.text, edit.selectionStart, edit.selectionEnd));
    bridge.on('composition', (step) => {
      const field = this.fields[this.focused];
      if (!field) return;
      field.composition = step.compositionStart < 0 ? null : {start: step.compositionStart, end: step.compositionEnd};
      this.redraw(this.focused);
    });
    bridge.on('refused', () => this.flash(this.focused));
    bridge.on('done', () => this.focusNext());
    bridge.on('next', () => this.focusNext());
    bridge.on('hide', () => this.setFocused(-1));
    bridge.on('height', ({height: pixels}) => {
      this.keyboardCss = pixels / (window.devicePixelRatio || 1);
      this.relayout();
    });
    bridge.on('hardwarekeyboard', () => this.showStatus());
    this.showStatus();
  }

  get canvas(): HTMLCanvasElement {
    return this.app.canvas;
  }

  // Where the field at `index` is drawn now, on the canvas.
  fieldRectOnCanvas(index: number): FieldRect {
    return fieldRect(this.placed, index, this.lift);
  }

  // Where the send button is drawn now, on the canvas.
  sendButtonOnCanvas(): FieldRect {
    return sendButtonRect(this.placed, this.lift);
  }

  // What the box draws, by name, as its objects' bounds on the canvas (for the layout test); the
  // messages as the area they are shown in.
  drawnRects(): Record<string, FieldRect> {
    const bounds = (object: Container): FieldRect => {
      const {x, y, width, height} = object.getBounds();
      return {x, y, width, height};
    };
    const drawn: Record<string, FieldRect> = {
      title: bounds(this.title),
      messages: {...this.placed.messages, y: this.placed.messages.y - this.lift},
      send: bounds(this.sendButton),
      status: bounds(this.status),
    };
    this.fields.forEach((field) => {
      drawn[`${field.setup.name} label`] = bounds(field.label);
      drawn[field.setup.name] = bounds(field.box);
    });
    return drawn;
  }

  // Every object where the layout for the renderer's size puts it (the box unlifted).
  private place(): void {
    const {width, height} = this.app.screen;
    this.placed = chatLayout(width, height);
    this.title.position.set(this.placed.title.x, this.placed.title.y);
    const messages = this.placed.messages;
    this.logMask.clear().rect(messages.x, messages.y, messages.width, messages.height).fill(0xffffff);
    this.log.style.wordWrapWidth = messages.width;
    this.placeLog();
    this.fields.forEach((field, index) => {
      const rect = this.placed.fields[index];
      field.label.position.set(rect.x, rect.y - layout.labelHeight);
      field.shown.position.set(rect.x + 10, rect.y + 10);
      this.redraw(index);
    });
    const send = this.placed.send;
    this.sendButton.clear().roundRect(send.x, send.y, send.width, send.height, 8).fill(0x3d6fd8);
    this.sendLabel.position.set(send.x + (send.width - this.sendLabel.width) / 2, send.y + (send.height - this.sendLabel.height) / 2);
    this.status.position.set(this.placed.status.x, this.placed.status.y);
  }

  private placeLog(): void {
    const messages = this.placed.messages;
    this.log.position.set(messages.x, messages.y + Math.min(0, messages.height - this.log.height));
  }

  private edited(text: string, selectionStart: number, selectionEnd: number): void {
    const field = this.fields[this.focused];
    if (!field) return;
    // The message keeps the box's own limit: a longer text is cut and pushed back.
    const kept = field.setup.name === 'message' && field.composition === null ? capped(text, messageLimit) : text;
    field.text = kept;
    field.selectionStart = Math.min(selectionStart, kept.length);
    field.selectionEnd = Math.min(selectionEnd, kept.length);
    if (kept !== text) {
      this.bridge?.update({text: kept, selectionStart: field.selectionStart, selectionEnd: field.selectionEnd});
      this.flash(this.focused);
    }
    this.redraw(this.focused);
  }

  tapped(x: number, y: number): void {
    const inside = (rect: {x: number; y: number; width: number; height: number}) =>
      x >= rect.x && x <= rect.x + rect.width && y >= rect.y && y <= rect.y + rect.height;
    if (inside(sendButtonRect(this.placed, this.lift))) {
      this.send();
      return;
    }
    const index = this.fields.findIndex((_, at) => inside(fieldRect(this.placed, at, this.lift)));
    if (index >= 0) this.showKeyboardFor(index);
  }

  showKeyboardFor(index: number): void {
    if (!this.bridge) return;
    this.setFocused(index);
    this.relayout();
    const field = this.fields[index];
    this.bridge.show({
      text: field.text,
      selectionStart: field.selectionStart,
      selectionEnd: field.selectionEnd,
      // The label names the field for a screen reader.
      config: {...field.setup.config, label: field.setup.label},
      rect: fieldRect(this.placed, index, this.lift),
    });
  }

  send(): void {
    const message = this.fields[1];
    if (message.text.trim() === '') return;
    const name = this.fields[0].text || 'Someone';
    this.messages.push(`${name}: ${message.text}`);
    this.log.text = this.messages.slice(-20).join('\n');
    this.placeLog();
    message.text = '';
    message.selectionStart = message.selectionEnd = 0;
    if (this.focused === 1) this.bridge?.update({text: '', selectionStart: 0, selectionEnd: 0});
    this.redraw(1);
  }

  focusNext(): void {
    if (this.focused + 1 < this.fields.length) {
      this.showKeyboardFor(this.focused + 1);
    } else {
      this.bridge?.hide();
    }
  }

  private setFocused(index: number): void {
    const previous = this.focused;
    this.focused = index;
    if (previous >= 0) this.redraw(previous);
    if (index >= 0) this.redraw(index);
    if (index < 0) this.onLeftFields();
  }

  // The box rises so that the field being edited clears the keyboard; the hidden input follows
  // (also when the box was laid out anew: `moved`).
  private relayout(moved = false): void {
    const lift = this.focused < 0 ? 0 : liftFor(this.placed, this.focused, this.app.screen.height, this.keyboardCss);
    if (lift === this.lift && !moved) return;
    this.lift = lift;
    this.form.y = -lift;
    if (this.bridge && this.focused >= 0) this.bridge.setFieldRect(fieldRect(this.placed, this.focused, lift));
  }

  // Where offset `at` of the text is drawn, relative to the text's top-left corner.
  private pointAt(text: string, at: number): {x: number; y: number} {
    const lines = text.slice(0, at).split('\n');
    const last = lines[lines.length - 1];
    return {x: CanvasTextMetrics.measureText(last || ' ', style).width * (last ? 1 : 0), y: (lines.length - 1) * layout.lineHeight};
  }

  redraw(index: number): void {
    const field = this.fields[index];
    const rect = this.placed.fields[index];
    const focused = index === this.focused;
    field.shown.text = field.text;
    field.box.clear()
        .roundRect(rect.x, rect.y, rect.width, rect.height, 6)
        .fill(field.flashing ? 0x7a2b35 : 0x2b3346)
        .stroke({width: 2, color: focused ? 0x7aa2ff : 0x55607a});
    const marks = field.marks.clear();
    const origin = {x: field.shown.x, y: field.shown.y};
    if (focused && field.selectionStart !== field.selectionEnd) {
      this.eachLineSegment(field.text, field.selectionStart, field.selectionEnd, (from, to) => {
        marks.rect(origin.x + from.x, origin.y + from.y, to.x - from.x, layout.lineHeight).fill(0x3d6fd8);
      });
    }
    if (field.composition) {
      this.eachLineSegment(field.text, field.composition.start, field.composition.end, (from, to) => {
        marks.rect(origin.x + from.x, origin.y + from.y + layout.lineHeight - 3, to.x - from.x, 2).fill(0xffffff);
      });
    }
    if (focused && field.selectionStart === field.selectionEnd) {
      const caret = this.pointAt(field.text, field.selectionEnd);
      marks.rect(origin.x + caret.x, origin.y + caret.y + 2, 2, layout.lineHeight - 4).fill(0xffffff);
    }
  }

  // Calls `draw(from, to)` for each line's part of the range start..end.
  private eachLineSegment(text: string, start: number, end: number,
                          draw: (from: {x: number; y: number}, to: {x: number; y: number}) => void): void {
    let from = start;
    while (from < end) {
      const lineEnd = text.indexOf('\n', from);
      const to = lineEnd < 0 || lineEnd >= end ? end : lineEnd;
      draw(this.pointAt(text, from), this.pointAt(text, to));
      from = to + 1;
    }
  }

  private flash(index: number): void {
    const field = this.fields[index];
    if (!field) return;
    ++this.flashes;
    field.flashing = true;
    this.redraw(index);
    setTimeout(() => {
      field.flashing = false;
      this.redraw(index);
    }, flashMs);
  }

  private showStatus(): void {
    const attached = this.bridge ? this.bridge.hardwareKeyboardConnected : false;
    this.status.text = `Hardware keyboard: ${attached ? 'attached' : 'none'}`;
  }
}
