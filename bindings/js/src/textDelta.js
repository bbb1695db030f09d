// Edits as deltas (the option `deltas`): what a game does with each `textdelta` event.
import {checkInteger, checkObject, checkString} from './checks.js';

// The text a `textdelta` event leaves: `text` with units [start, end) replaced. A delta that does
// not fit the text (the game's copy went astray) is a RangeError, never a silently wrong text.
export function applyTextDelta(text, delta) {
  checkString('text', text);
  checkObject(
      'the delta', delta, ['start', 'end', 'replacement', 'selectionStart', 'selectionEnd']);
  const start = checkInteger('start', delta.start);
  const end = checkInteger('end', delta.end);
  checkString('replacement', delta.replacement);
  if (start < 0 || start > end || end > text.length) {
    throw new RangeError(
        `nkb: the delta [${start}, ${end}) does not fit a text of ${text.length} code units`);
  }
  return text.slice(0, start) + delta.replacement + text.slice(end);
}
