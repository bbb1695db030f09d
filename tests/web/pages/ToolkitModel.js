// The toolkit's side of the web device's port, modelled in a few lines so that the device can be
// tested without the wasm build: inputs with a text and a selection, a should-change rule and a
// write-back per input (as the bridge's validation answers and rewrites), the Return key that
// inserts a line break or means Done, and a record of every call the device makes.
'use strict';

class ToolkitModel {
  constructor() {
    this.inputs = new Map();
    this.calls = [];
    this.device = null;
  }

  // A toolkit input. `refuse(replacement, input)` answers the should-change question with true
  // to refuse; `writeBack(text)` rewrites the text after an edit (the caret keeps its distance
  // from the end); `newlineInserts`: Return inserts a line break (else it means Done).
  add(id, {multiline = false, refuse = null, writeBack = null, newlineInserts = multiline} = {}) {
    this.inputs.set(id, {text: '', start: 0, end: 0, refuse, writeBack, newlineInserts});
    this.device.createInput(id, multiline);
  }

  calledWith(name) { return this.calls.filter((call) => call[0] === name); }

  // --- Code changes, told to the device ---------------------------------------------------------

  // Text set by code commits no marked text: it ends the composition.
  setText(id, text) {
    Object.assign(this.inputs.get(id), {text, start: text.length, end: text.length, marked: null});
    this.device.setText(id, text, text.length, text.length);
  }

  select(id, start, end) {
    Object.assign(this.inputs.get(id), {start, end});
    this.device.setSelection(id, start, end);
  }

  // --- The port ---------------------------------------------------------------------------------

  userReplace(id, start, end, text) {
    this.calls.push(['userReplace', id, start, end, text]);
    const input = this.inputs.get(id);
    if (!input || start < 0 || start > end || end > input.text.length) return false;
    if (input.refuse && input.refuse(text, input)) return false;
    Object.assign(input, NkbWeb.TextEdits.splice(input.text, start, end, text));
    this.didChange(id, input);
    return true;
  }

  didChange(id, input) {
    if (input.writeBack) {
      const rewritten = input.writeBack(input.text);
      if (rewritten !== input.text) {
        const caret = input.start + rewritten.length - input.text.length;
        Object.assign(input, {text: rewritten, start: caret, end: caret});
        this.device.setText(id, rewritten, rewritten.length, rewritten.length);
        this.device.setSelection(id, caret, caret);
      }
    }
    this.calls.push(['changed', id, input.text, input.start, input.end]);
  }

  // An input method's marked text is kept aside, in place of the selection it began on, and put
  // to the input as one edit when committed.
  setMarkedText(id, text, start, end) {
    this.calls.push(['setMarkedText', id, text, start, end]);
    const input = this.inputs.get(id);
    if (!input) return false;
    if (!input.marked) input.marked = {start: input.start, end: input.end};
    Object.assign(input.marked, {text, selected: {start, end}});
    return true;
  }

  // What the input holds as a toolkit shows it, which the page reads when an event needs it:
  // the marked text in place of what it replaces, and selected as the input method said.
  toolkitText(id) {
    const input = this.inputs.get(id);
    if (!input) return null;
    const marked = input.marked;
    return marked ? NkbWeb.TextEdits.splice(input.text, marked.start, marked.end, marked.text).text :
                    input.text;
  }

  toolkitSelection(id) {
    const input = this.inputs.get(id);
    if (!input) return null;
    const marked = input.marked;
    const length = this.toolkitText(id).length;
    if (!marked) return {start: input.start, end: input.end, marked: null, length};
    const end = marked.start + marked.text.length;
    return {
      start: marked.start + marked.selected.start,
      end: marked.start + marked.selected.end,
      marked: marked.text.length > 0 ? {start: marked.start, end} : null,
      length,
    };
  }

  commitMarkedText(id) {
    this.calls.push(['commitMarkedText', id]);
    const input = this.inputs.get(id);
    const marked = input && input.marked;
    if (!marked) return;
    input.marked = null;
    this.userReplace(id, marked.start, marked.end, marked.text);
  }

  // The commit in place of the marked text (or the selection), as one edit; the toolkit shows the
  // result.
  commitText(id, text) {
    this.calls.push(['commitText', id, text]);
    const input = this.inputs.get(id);
    if (!input) return false;
    const replaced = input.marked || input;
    input.marked = null;
    const committed = this.userReplace(id, replaced.start, replaced.end, text);
    this.device.setText(id, input.text, input.start, input.end);
    return committed;
  }

  // The toolkit makes the Return and delete keys' edits itself and shows the result.
  pressReturn(id) {
    this.calls.push(['return', id]);
    const input = this.inputs.get(id);
    if (!input.newlineInserts) {
      this.calls.push(['done', id]);
      return;
    }
    this.userReplace(id, input.start, input.end, '\n');
    this.device.setText(id, input.text, input.start, input.end);
  }

  pressDelete(id) {
    this.calls.push(['delete', id]);
    const input = this.inputs.get(id);
    let start = input.start;
    if (start === input.end && start > 0) {
      const low = input.text.charCodeAt(start - 1);
      start -= low >= 0xdc00 && low <= 0xdfff && start > 1 ? 2 : 1;
    }
    if (start !== input.end) this.userReplace(id, start, input.end, '');
    this.device.setText(id, input.text, input.start, input.end);
  }

  userSelect(id, start, end) {
    this.calls.push(['userSelect', id, start, end]);
    Object.assign(this.inputs.get(id), {start, end});
  }

  userDismiss(id) { this.calls.push(['userDismiss', id]); }

  keyboardHeightChanged(height) { this.calls.push(['keyboardHeight', height]); }

  hardwareKeyboardChanged(attached) { this.calls.push(['hardwareKeyboard', attached]); }

  runDue() { this.calls.push(['runDue', performance.now()]); }

  userGestureHandled() { this.calls.push(['userGestureHandled']); }

  credentialStored(request, error) { this.calls.push(['credentialStored', request, error]); }
}
