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
  top: 110,
  spacing: 92,
  margin: 24,
  fieldHeight: 48,
  // Space kept between the field being edited and the keyboard.
  clearance: 16,
};

// The field's box on the canvas (CSS pixels) with the form lifted by `lift`.
export function fieldRect(index: number, canvasWidth: number, lift: number): FieldRect {
  return {
    x: layout.margin,
    y: layout.top + index * layout.spacing + 24 - lift,
    width: canvasWidth - 2 * layout.margin,
    height: layout.fieldHeight,
  };
}

// How far the form must rise for the field at `index` to clear a keyboard `keyboardCss` CSS
// pixels tall over the bottom of a canvas `canvasHeight` tall.
export function liftFor(index: number, canvasHeight: number, keyboardCss: number): number {
  if (keyboardCss <= 0) return 0;
  const bottom = fieldRect(index, 0, 0).y + layout.fieldHeight + layout.clearance;
  return Math.max(0, bottom - (canvasHeight - keyboardCss));
}
