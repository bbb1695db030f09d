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
  titleHeight: 46,
  labelHeight: 24,
  // Between the name field and the message's label.
  gap: 16,
  sendWidth: 110,
  sendHeight: 44,
  sendGap: 12,
  statusHeight: 28,
  // A column is never wider than this (a tablet's width is not stretched).
  maxColumnWidth: 560,
  clearance: 12,
};

export function fieldHeight(index: number): number {
  return fieldSetups[index].lines * layout.lineHeight + 20;
}

// Where the chat box lies on a canvas of a given size (CSS pixels), before any lift: the fields,
// the send button and the status line at the bottom of the form's column, the messages above
// them; or, where a short canvas leaves the messages too little room above the fields (a phone
// in landscape) and the width has room, the messages in a column on the left.
export interface ChatLayout {
  title: {x: number; y: number};
  messages: FieldRect;
  fields: FieldRect[];
  send: FieldRect;
  status: {x: number; y: number};
}

export function chatLayout(width: number, height: number): ChatLayout {
  const formHeight = layout.labelHeight + fieldHeight(0) + layout.gap + layout.labelHeight +
      fieldHeight(1) + layout.sendGap + layout.sendHeight + layout.sendGap + layout.statusHeight;
  const sideBySide = width >= 600 && height - layout.titleHeight - formHeight < 4 * 22;
  const room = width - 2 * layout.margin;
  const columnWidth = Math.min(layout.maxColumnWidth, sideBySide ? (room - layout.margin) / 2 : room);
  const left = sideBySide ? layout.margin : (width - columnWidth) / 2;
  const formLeft = sideBySide ? width - layout.margin - columnWidth : left;
  const formTop = Math.max(layout.titleHeight, height - formHeight);

  const name = {x: formLeft, y: formTop + layout.labelHeight, width: columnWidth, height: fieldHeight(0)};
  const messageTop = name.y + name.height + layout.gap + layout.labelHeight;
  const message = {x: formLeft, y: messageTop, width: columnWidth, height: fieldHeight(1)};
  const send = {
    x: formLeft + columnWidth - layout.sendWidth,
    y: message.y + message.height + layout.sendGap,
    width: layout.sendWidth,
    height: layout.sendHeight,
  };
  const messagesTop = layout.titleHeight + 8;
  const messagesBottom = sideBySide ? height - layout.margin : formTop - layout.sendGap;
  return {
    title: {x: left, y: 10},
    messages: {x: left, y: messagesTop, width: columnWidth, height: Math.max(0, messagesBottom - messagesTop)},
    fields: [name, message],
    send,
    status: {x: formLeft, y: send.y + send.height + layout.sendGap},
  };
}

export function fieldRect(chat: ChatLayout, index: number, lift: number): FieldRect {
  const rect = chat.fields[index];
  return {...rect, y: rect.y - lift};
}

// The send button, under the message field.
export function sendButtonRect(chat: ChatLayout, lift: number): FieldRect {
  return {...chat.send, y: chat.send.y - lift};
}

// How far the form must rise for the field at `index` (and, for the message, the send button) to
// clear a keyboard `keyboardCss` CSS pixels tall.
export function liftFor(chat: ChatLayout, index: number, canvasHeight: number, keyboardCss: number): number {
  if (keyboardCss <= 0) return 0;
  const rect = index === 1 ? chat.send : chat.fields[index];
  return Math.max(0, rect.y + rect.height + layout.clearance - (canvasHeight - keyboardCss));
}

// `text` cut to at most `limit` UTF-16 code units without splitting a surrogate pair.
export function capped(text: string, limit: number): string {
  if (text.length <= limit) return text;
  const high = text.charCodeAt(limit - 1);
  return text.slice(0, high >= 0xd800 && high <= 0xdbff ? limit - 1 : limit);
}
