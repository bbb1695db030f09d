// The sign-in form, drawn with Phaser's text objects and shapes; the keyboard bridge does the
// typing. A tap on a field shows the keyboard for it with its rectangle; each `textedit` redraws
// its text, caret and selection; a refused edit flashes the field; Done (or Next) moves on; the
// keyboard's height lifts the form above it. The form is laid out anew whenever the canvas takes
// a new size (the scale manager follows the page's resizes and rotations).
import * as Phaser from 'phaser';
import {createKeyboardBridge, type FieldRect, type KeyboardBridge} from 'nkb';
import {textFamilies} from '../../shared/emojiFont';
import {fieldRect, fieldSetups, formLayout, liftFor, type FieldSetup, type FormLayout} from './fields';

interface Field {
  setup: FieldSetup;
  text: string;
  selectionStart: number;
  selectionEnd: number;
  box: Phaser.GameObjects.Rectangle;
  label: Phaser.GameObjects.Text;
  shown: Phaser.GameObjects.Text;
  selection: Phaser.GameObjects.Rectangle;
  caret: Phaser.GameObjects.Rectangle;
}

const fontFamily = textFamilies.map((family) => (family.includes(' ') ? `"${family}"` : family)).join(', ');
const textStyle = {fontFamily, fontSize: '20px', color: '#f4f6fb'};
const flashMs = 400;

export class SignInScene extends Phaser.Scene {
  bridge: KeyboardBridge | null = null;
  fields: Field[] = [];
  focused = -1;
  lift = 0;
  flashes = 0;
  private keyboardCss = 0;
  private form!: Phaser.GameObjects.Container;
  private title!: Phaser.GameObjects.Text;
  private measure!: Phaser.GameObjects.Text;
  private placed!: FormLayout;
  status!: Phaser.GameObjects.Text;
  // Called when the game leaves its fields (the page may take its own size again).
  onLeftFields: () => void = () => {};

  constructor() {
    super('sign-in');
  }

  async create(): Promise<void> {
    this.form = this.add.container(0, 0);
    this.title = this.add.text(0, 0, 'Sign in', {...textStyle, fontSize: '30px'});
    this.form.add(this.title);
    this.measure = this.add.text(0, 0, '', textStyle).setVisible(false);
    fieldSetups.forEach((setup) => {
      const label = this.add.text(0, 0, setup.label, {...textStyle, fontSize: '16px'});
      const box = this.add.rectangle(0, 0, 0, 0, 0x2b3346).setOrigin(0, 0).setStrokeStyle(2, 0x55607a);
      const selection = this.add.rectangle(0, 0, 0, 28, 0x3d6fd8).setOrigin(0, 0);
      const shown = this.add.text(0, 0, '', textStyle);
      const caret = this.add.rectangle(0, 0, 2, 28, 0xffffff).setOrigin(0, 0);
      this.form.add([label, box, selection, shown, caret]);
      this.fields.push({setup, text: '', selectionStart: 0, selectionEnd: 0, box, label, shown,
                        selection, caret});
    });
    this.status = this.add.text(0, 0, '', {...textStyle, fontSize: '16px'});
    this.place();
    this.scale.on(Phaser.Scale.Events.RESIZE, () => {
      this.place();
      this.relayout(true);
    });
    this.input.on('pointerup', (pointer: Phaser.Input.Pointer) => this.tapped(pointer.x, pointer.y));

    const bridge = await createKeyboardBridge({canvas: this.game.canvas});
    this.bridge = bridge;
    bridge.on('textedit', (edit) => {
      const field = this.fields[this.focused];
      if (!field) return;
      field.text = edit.text;
      field.selectionStart = edit.selectionStart;
      field.selectionEnd = edit.selectionEnd;
      this.redraw(this.focused);
    });
    bridge.on('refused', () => this.flash(this.focused));
    bridge.on('done', () => this.focusNext());
    bridge.on('next', () => this.focusNext());
    bridge.on('hide', () => this.setFocused(-1));
    bridge.on('height', ({height}) => {
      this.keyboardCss = height / (window.devicePixelRatio || 1);
      this.relayout();
    });
    bridge.on('hardwarekeyboard', () => this.showStatus());
    this.showStatus();
  }

  get canvas(): HTMLCanvasElement {
    return this.game.canvas;
  }

  // Where the field at `index` is drawn now, on the canvas.
  fieldRectOnCanvas(index: number): FieldRect {
    return fieldRect(this.placed, index, this.lift);
  }

  // What the form draws, by name, as its objects' bounds on the canvas (for the layout test).
  drawnRects(): Record<string, FieldRect> {
    const bounds = (object: Phaser.GameObjects.Text | Phaser.GameObjects.Rectangle): FieldRect => {
      const {x, y, width, height} = object.getBounds();
      return {x, y, width, height};
    };
    const drawn: Record<string, FieldRect> = {title: bounds(this.title), status: bounds(this.status)};
    this.fields.forEach((field) => {
      drawn[`${field.setup.name} label`] = bounds(field.label);
      drawn[field.setup.name] = bounds(field.box);
    });
    return drawn;
  }

  // A tap inside a field shows the keyboard for it (inside the tap, so that a phone raises it).
  tapped(x: number, y: number): void {
    const index = this.fields.findIndex((_, at) => {
      const rect = fieldRect(this.placed, at, this.lift);
      return x >= rect.x && x <= rect.x + rect.width && y >= rect.y && y <= rect.y + rect.height;
    });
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

  // Every object where the layout for the canvas's size puts it (the form unlifted).
  private place(): void {
    this.placed = formLayout(this.scale.width, this.scale.height);
    this.title.setPosition(this.placed.title.x, this.placed.title.y);
    this.fields.forEach((field, index) => {
      const rect = this.placed.fields[index];
      field.label.setPosition(rect.x, rect.y - 26);
      field.box.setPosition(rect.x, rect.y).setSize(rect.width, rect.height);
      field.box.setStrokeStyle(2, index === this.focused ? 0x7aa2ff : 0x55607a);
      field.selection.setY(rect.y + 10);
      field.shown.setPosition(rect.x + 12, rect.y + 12);
      field.caret.setY(rect.y + 10);
      this.redraw(index);
    });
    this.status.setPosition(this.placed.status.x, this.placed.status.y);
  }

  // The form rises so that the field being edited clears the keyboard; the hidden input follows
  // (also when the form was laid out anew: `moved`).
  private relayout(moved = false): void {
    const lift = this.focused < 0 ? 0 : liftFor(this.placed, this.focused, this.scale.height, this.keyboardCss);
    if (lift === this.lift && !moved) return;
    this.lift = lift;
    this.form.y = -lift;
    if (this.bridge && this.focused >= 0) {
      this.bridge.setFieldRect(fieldRect(this.placed, this.focused, lift));
    }
  }

  private shownText(field: Field): string {
    return field.setup.config.secure ? '•'.repeat(field.text.length) : field.text;
  }

  private widthOf(text: string): number {
    return this.measure.setText(text).width;
  }

  redraw(index: number): void {
    const field = this.fields[index];
    const focused = index === this.focused;
    const shown = this.shownText(field);
    const left = field.shown.x;
    field.shown.setText(shown);
    field.box.setStrokeStyle(2, focused ? 0x7aa2ff : 0x55607a);
    const start = this.widthOf(shown.slice(0, field.selectionStart));
    const end = this.widthOf(shown.slice(0, field.selectionEnd));
    field.selection.setVisible(focused && end > start).setPosition(left + start, field.selection.y);
    field.selection.width = end - start;
    field.caret.setVisible(focused && field.selectionStart === field.selectionEnd)
        .setPosition(left + end, field.caret.y);
  }

  private flash(index: number): void {
    const field = this.fields[index];
    if (!field) return;
    ++this.flashes;
    field.box.setFillStyle(0x7a2b35);
    this.time.delayedCall(flashMs, () => field.box.setFillStyle(0x2b3346));
  }

  private showStatus(): void {
    const attached = this.bridge ? this.bridge.hardwareKeyboardConnected : false;
    this.status.setText(`Hardware keyboard: ${attached ? 'attached' : 'none'}`);
  }
}
