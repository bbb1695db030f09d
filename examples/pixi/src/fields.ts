// The chat box's fields: what each asks of the keyboard, and where it lies on the canvas.
import type {FieldRect, KeyboardConfig} from 'nkb';

export interface FieldSetup {
  name: string;
  label: string;
  config: KeyboardConfig;
  lines: number;
}

// The bridge keeps a character limit only while emojis are not allowed, so the chat box keeps its
// own (messageLimit) for the message, which allows them.
export const messageLimit = 200;

export const fieldSetups: FieldSetup[] = [
  {
    name: 'name',
    label: 'Your name',
    config: {characterValidation: 'name', autocapitalizationType: 'words', hasNext: true},
    lines: 1,
  },
  {
    name: 'message',
    label: 'Message',
    config: {lineType: 'multiLineNewline', emojisAllowed: true, characterLimit: messageLimit},
    lines: 3,
  },
];

export const layout = {
  margin: 20,
  lineHeight: 28,
  // Where the fields start, below the messages.
  top: 330,
  gap: 40,
  clearance: 12,
};

export function fieldHeight(index: number): number {
  return fieldSetups[index].lines * layout.lineHeight + 20;
}

export function fieldRect(index: number, canvasWidth: number, lift: number): FieldRect {
  let y = layout.top;
  for (let at = 0; at < index; ++at) y += fieldHeight(at) + layout.gap;
  return {x: layout.margin, y: y - lift, width: canvasWidth - 2 * layout.margin, height: fieldHeight(index)};
}

// The send button, under the message field.
export function sendButtonRect(canvasWidth: number, lift: number): FieldRect {
  const message = fieldRect(1, canvasWidth, lift);
  return {x: message.x + message.width - 110, y: message.y + message.height + 12, width: 110, height: 44};
}

// How far the form must rise for the field at `index` (and, for the message, the send button) to
// clear a keyboard `keyboardCss` CSS pixels tall.
export function liftFor(index: number, canvasWidth: number, canvasHeight: number, keyboardCss: number): number {
  if (keyboardCss <= 0) return 0;
  const rect = index === 1 ? sendButtonRect(canvasWidth, 0) : fieldRect(index, canvasWidth, 0);
  return Math.max(0, rect.y + rect.height + layout.clearance - (canvasHeight - keyboardCss));
}

// `text` cut to at most `limit` UTF-16 code units without splitting a surrogate pair.
export function capped(text: string, limit: number): string {
  if (text.length <= limit) return text;
  const high = text.charCodeAt(limit - 1);
  return text.slice(0, high >= 0xd800 && high <= 0xdbff ? limit - 1 : limit);
}
