// The sign-in form's fields: what each asks of the keyboard, and where it lies on the canvas.
import type {FieldRect, KeyboardConfig} from 'nkb';

export interface FieldSetup {
  name: string;
  label: string;
  config: KeyboardConfig;
}

export const fieldSetups: FieldSetup[] = [
  {
    name: 'username',
    label: 'User name',
    config: {autofillType: 'username', autocorrection: false, hasNext: true},
  },
  {
    name: 'password',
    label: 'Password',
    config: {autofillType: 'password', secure: true, hasNext: true},
  },
  {
    name: 'email',
    label: 'E-mail',
    config: {
      characterValidation: 'emailAddress',
      keyboardType: 'emailAddress',
      hasNext: true,
      placeholder: 'name@example.com',
    },
  },
  {
    name: 'age',
    label: 'Age',
    config: {characterValidation: 'integer', keyboardType: 'numberPad', characterLimit: 3},
  },
];

export const layout = {
  margin: 24,
  // The title's line, and the room from its top to the first label.
  titleHeight: 36,
  titleGap: 20,
  labelHeight: 26,
  fieldHeight: 48,
  // Between one field's box and the next field's label, and between columns.
  fieldGap: 18,
  columnGap: 24,
  // A field is never wider than this (a tablet's width is shared out, not stretched).
  maxFieldWidth: 440,
  statusHeight: 24,
  // Space kept between the field being edited and the keyboard.
  clearance: 16,
};

// Where the form lies on a canvas of a given size (CSS pixels), before any lift: one column, or
// two where one would run below a short canvas (a phone in landscape) and the width has room.
export interface FormLayout {
  title: {x: number; y: number};
  fields: FieldRect[];
  status: {x: number; y: number};
}

function rowsHeight(rows: number): number {
  return rows * (layout.labelHeight + layout.fieldHeight) + (rows - 1) * layout.fieldGap;
}

export function formLayout(width: number, height: number): FormLayout {
  const count = fieldSetups.length;
  const short = height < 480;
  const top = short ? 12 : 40;
  const room = width - 2 * layout.margin;
  const twoColumns = room >= 2 * 240 + layout.columnGap &&
      top + layout.titleHeight + layout.titleGap + rowsHeight(count) + layout.statusHeight + 12 > height;
  const columns = twoColumns ? 2 : 1;
  const fieldWidth = Math.min(layout.maxFieldWidth, (room - (columns - 1) * layout.columnGap) / columns);
  const left = (width - (columns * fieldWidth + (columns - 1) * layout.columnGap)) / 2;
  const firstLabel = top + layout.titleHeight + layout.titleGap;
  const fields = fieldSetups.map((_, index) => {
    const row = Math.floor(index / columns);
    const column = index % columns;
    return {
      x: left + column * (fieldWidth + layout.columnGap),
      y: firstLabel + row * (layout.labelHeight + layout.fieldHeight + layout.fieldGap) + layout.labelHeight,
      width: fieldWidth,
      height: layout.fieldHeight,
    };
  });
  // The status line at the bottom, or under the last row where the canvas is shorter than the form.
  const lastBottom = fields[count - 1].y + layout.fieldHeight;
  const status = {x: left, y: Math.max(lastBottom + 12, height - layout.statusHeight - 12)};
  return {title: {x: left, y: top}, fields, status};
}

// The field's box on the canvas with the form lifted by `lift`.
export function fieldRect(form: FormLayout, index: number, lift: number): FieldRect {
  const rect = form.fields[index];
  return {...rect, y: rect.y - lift};
}

// How far the form must rise for the field at `index` to clear a keyboard `keyboardCss` CSS
// pixels tall over the bottom of a canvas `canvasHeight` tall.
export function liftFor(form: FormLayout, index: number, canvasHeight: number, keyboardCss: number): number {
  if (keyboardCss <= 0) return 0;
  const bottom = form.fields[index].y + layout.fieldHeight + layout.clearance;
  return Math.max(0, bottom - (canvasHeight - keyboardCss));
}
