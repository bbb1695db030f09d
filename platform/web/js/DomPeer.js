// The DOM peer of one toolkit text input: an invisible <input> (a <textarea> for a multi-line
// input) that holds the browser's focus, so that the phone raises its soft keyboard and the
// browser's own editing and input methods do the typing.
//
// Two streams meet here. The toolkit tells the peer what code changed (text, selection, traits,
// focus) and the peer shows it. The browser tells the peer what the user does, and the peer turns
// it into the toolkit's user actions:
// - a typed character (beforeinput "insertText") is put to the toolkit as an edit of the
//   selection before the browser applies it; a refusal cancels it, so the text and the selection
//   stay exactly as they were. A character outside the Basic Multilingual Plane that comes as two
//   edits, one half of its surrogate pair each (Firefox's emoji keys), is put once both have
//   come, as one edit;
// - Enter is the Return key and Backspace the delete key; the toolkit makes those edits itself
//   and the peer shows its result (the browser's own edit is cancelled);
// - any other edit (autocorrection, a paste, a cut, a word deleted, autofill) is left to the
//   browser and settled at "input": the change it made is put to the toolkit as one edit, and a
//   refused one is undone;
// - a composition (an input method's marked text) is never written into mid-way, which would
//   break it: each of its steps is put to the toolkit as marked text, and its end commits it.
//   A step is put once the browser's task is over: the commit's own last step (Chromium's and
//   Firefox's "input" just before "compositionend", WebKit's "insertFromComposition") arrives as
//   a step that the browser has already applied, and is put as the commit instead, so that the
//   toolkit judges it before anybody hears of it;
//   Whatever else the browser does to the element meanwhile (a key typed, the caret moved, text
//   replaced) joins the marked text, which spans everything that differs from the text the
//   composition began on; Return and delete commit it, as the toolkit's keys do. A composition
//   that the toolkit ends (text set by code, a focus change) ends here too, and the element shows
//   the toolkit's text; a late compositionend for it is ignored;
// - a selection the user makes is reported, also after the keys, taps and clicks that may have
//   moved it (some browsers raise no selectionchange inside an input); a blur the user causes is
//   the keyboard's dismissal.
//
// The element is the page's one copy of the text, the toolkit input's the other: the peer keeps
// none. What an event needs of the toolkit's text, selection or marked range it reads from the
// toolkit then (port.toolkitText, port.toolkitSelection). While the toolkit answers an edit that
// the browser has yet to apply, or while a composition runs, the element is the browser's: what
// code changes meanwhile is noted, and the element shows the toolkit's text once the browser is
// done.
var NkbWeb = typeof NkbWeb !== 'undefined' ? NkbWeb : {};

NkbWeb.DomPeer = class {
  // The element is invisible and out of reach of taps, at a font size that stops mobile
  // browsers from zooming in when it takes the focus. It is never far off screen: a phone's
  // browser scrolls the page to bring a focused element into view, and password managers skip
  // fields that lie off screen or have no size.
  static get style() {
    return 'position:fixed;opacity:0;pointer-events:none;font-size:16px;resize:none;' +
        'white-space:pre;overflow:hidden;caret-color:transparent;border:0;padding:0;margin:0;' +
        'outline:none;background:transparent;color:transparent';
  }

  // Where the element lies without the game's field rectangle, in CSS pixels of the layout
  // viewport (position:fixed): at the top left of what the visual viewport shows, the size of a
  // small field.
  static defaultPlacement(win) {
    const viewport = win.visualViewport;
    const left = viewport ? Math.max(0, viewport.offsetLeft) : 0;
    const top = viewport ? Math.max(0, viewport.offsetTop) : 0;
    const visibleWidth = viewport ? viewport.width : win.innerWidth;
    return {left, top, width: Math.max(1, Math.min(160, visibleWidth)), height: 32};
  }

  constructor(device, id, multiline) {
    this.device = device;
    this.port = device.port;
    this.id = id;
    this.element = device.doc.createElement(multiline ? 'textarea' : 'input');
    this.element.setAttribute('style', NkbWeb.DomPeer.style);
    this.element.setAttribute('tabindex', '-1');
    // Only the input being edited is there for a screen reader: the others are no field the
    // player can see, and would read as unnamed text boxes.
    this.element.setAttribute('aria-hidden', 'true');
    // The engine's field rectangle (CSS pixels from the engine view's corner), or null: the
    // element lies over it.
    this.fieldRect = null;
    this.place();
    this.element.dataset.nkbInput = String(id);
    // What code changed while the element was held (null for nothing): 'text', which the element
    // shows once it is free, or a selection ({start, end}) alone.
    this.unshown = null;
    // Set while the toolkit answers an edit that the browser applies afterwards.
    this.answering = false;
    // An accepted edit that the browser has yet to apply, until "input": its `text`, put at
    // `start`, and the `length` of the text the browser will then show.
    this.browserEdit = null;
    // A typed text that ends in the first half of a surrogate pair, which the browser shows while
    // the second half is awaited: {start, end} that it replaces in what the element showed
    // `before`, its `text`, and what the element `shows` with it. Null otherwise.
    this.halfTyped = null;
    // Whether the browser is composing, and what of it the toolkit has heard: null when it is
    // not; 'fresh' until a step is put to the toolkit (again once the marked range widens);
    // 'marking' after; 'abandoned' once code has set the text (the toolkit then holds no marked
    // text, and the rest is not put). What a step replaces is the toolkit's: its marked range, or
    // its selection while nothing is marked.
    this.composing = null;
    // A composition step that the browser has shown and the toolkit has yet to hear, as the
    // element showed it then ({value, start, end}; the browser may move the selection later): put
    // at the end of the browser's task, or as the commit when the composition ends first.
    this.heldStep = null;
    this.listeners = this.listen({
      beforeinput: (event) => this.onBeforeInput(event),
      input: (event) => this.onInput(event),
      keydown: (event) => this.onKeyDown(event),
      compositionstart: () => this.onCompositionStart(),
      compositionend: () => this.onCompositionEnd(),
      select: () => this.onSelectionChange(),
      selectionchange: () => this.onSelectionChange(),
      keyup: () => this.onSelectionChange(),
      pointerup: () => this.onSelectionChange(),
      mouseup: () => this.onSelectionChange(),
      focus: () => this.onFocus(),
      blur: () => this.onBlur(),
    });
    NkbWeb.TraitAttributes.apply(
        this.element, NkbWeb.TraitAttributes.attributesFor(NkbWeb.TraitAttributes.defaults));
    device.adopt(this);
  }

  // Puts the element over the engine's field where it has one, otherwise where the default
  // placement is now: the view, or the visual viewport, may have moved since.
  place() {
    if (this.fieldRect) {
      NkbWeb.FieldPlacement.place(
          this.element, this.fieldRect, this.device.engineView(), NkbWeb.DomPeer.style);
      return;
    }
    this.element.setAttribute('style', NkbWeb.DomPeer.style);
    const placement = NkbWeb.DomPeer.defaultPlacement(this.device.win);
    const style = this.element.style;
    style.left = `${placement.left}px`;
    style.top = `${placement.top}px`;
    style.width = `${placement.width}px`;
    style.height = `${placement.height}px`;
  }

  // Whether the browser's password managers should see this input in the login form.
  isLoginInput() {
    const token = this.element.getAttribute('autocomplete');
    return token === 'username' || token === 'current-password' || token === 'new-password';
  }

  listen(handlers) {
    for (const name of Object.keys(handlers)) this.element.addEventListener(name, handlers[name]);
    return handlers;
  }

  remove() {
    for (const name of Object.keys(this.listeners)) {
      this.element.removeEventListener(name, this.listeners[name]);
    }
    this.device.focusMovedByCode(() => this.element.remove());
  }

  isFocused() { return this.device.doc.activeElement === this.element; }

  // --- Changes made by code ---------------------------------------------------------------------

  // The toolkit's text and selection, shown at once unless the element is held.
  setText(text, start, end) {
    this.halfTyped = null;
    if (this.composing) this.composing = 'abandoned';
    if (this.isHeld()) {
      this.unshown = 'text';
      return;
    }
    this.unshown = null;
    this.show(text, start, end);
  }

  setSelection(start, end) {
    this.dropHalfTyped();
    if (this.isHeld()) {
      if (this.unshown !== 'text') this.unshown = {start, end};
      return;
    }
    this.select(start, end);
  }

  setTraits(traits) {
    // A change of type may reset the element's selection.
    this.keepingSelection(() => NkbWeb.TraitAttributes.apply(
        this.element, NkbWeb.TraitAttributes.attributesFor(traits)));
    // A login input joins the login form, and leaves it when its content type changes.
    this.device.adopt(this);
  }

  // What a screen reader says of the element: the field's name as its accessible name, and its
  // hint as the placeholder (which password managers read too); null removes one.
  setDescription(description) {
    NkbWeb.TraitAttributes.apply(this.element, {
      'aria-label': description.label,
      'placeholder': description.placeholder,
    });
  }

  setFieldRect(rect) {
    this.fieldRect = rect;
    this.place();
  }

  // The focus, without the scroll that a browser makes to bring the element into view, from
  // where the element lies now.
  focus() {
    this.place();
    this.element.removeAttribute('aria-hidden');
    this.keepingSelection(
        () => this.device.focusMovedByCode(() => this.element.focus({preventScroll: true})));
  }

  // The toolkit ended the composition (code set the text, the focus moved): the element shows
  // the toolkit's text, which ends the browser's composition too, and whatever the browser still
  // reports of it is not put to the toolkit.
  endComposition() {
    if (!this.composing) return;
    this.composing = null;
    this.showUnshown();
  }

  blur() { this.device.focusMovedByCode(() => this.element.blur()); }

  // Whether the element is the browser's for now: the toolkit answers an edit that the browser
  // applies afterwards, or the browser has yet to apply one, or it composes.
  isHeld() { return this.answering || this.browserEdit !== null || Boolean(this.composing); }

  // Runs `change` of the element and gives it back the selection it had, where the element is
  // not held (a composition's selection is the browser's).
  keepingSelection(change) {
    const start = this.element.selectionStart;
    const end = this.element.selectionEnd;
    change();
    if (!this.isHeld() && start !== null) this.select(start, end);
  }

  // The element shows what code changed while it was held, once it is free.
  showUnshown() {
    if (this.unshown === null || this.isHeld()) return;
    const unshown = this.unshown;
    this.unshown = null;
    if (unshown === 'text') {
      this.showToolkit();
    } else {
      this.select(unshown.start, unshown.end);
    }
  }

  // The element shows the toolkit's text and selection, read from the toolkit.
  showToolkit() {
    this.unshown = null;
    const toolkit = this.toolkit();
    if (toolkit !== null) this.show(toolkit.text, toolkit.start, toolkit.end);
  }

  // What the toolkit holds, read for one event: its text, selection and marked range (null for
  // none), or null for an input it no longer has.
  toolkit() {
    const text = this.port.toolkitText(this.id);
    const selection = this.port.toolkitSelection(this.id);
    if (text === null || selection === null) return null;
    return {text, start: selection.start, end: selection.end, marked: selection.marked};
  }

  // The element shows `text` where it differs (assigning the value resets the browser's undo
  // history and caret), then the selection.
  show(text, start, end) {
    if (this.element.value !== text) this.element.value = text;
    this.select(start, end);
  }

  select(start, end) {
    const element = this.element;
    if (element.selectionStart !== start || element.selectionEnd !== end) {
      element.setSelectionRange(start, end);
    }
  }

  // Whether the element shows the toolkit's text: no edit, composition or half character is
  // under way, and nothing that code changed waits to be shown.
  showsToolkitText() {
    return !this.isHeld() && this.halfTyped === null && this.unshown === null;
  }

  // --- The user's actions -----------------------------------------------------------------------

  // Keys and typing reach the focused element alone; one that arrives here otherwise is late, for
  // an input the user has left. (Autofill comes as "input", and may fill an unfocused peer.)
  onBeforeInput(event) {
    this.putHeldStep();
    if (!this.isFocused()) return;
    if (event.isComposing || event.inputType === 'insertCompositionText') return;
    this.dropHalfTypedUnlessCompleted(event);
    const key = NkbWeb.DomPeer.keyOf(event);
    // What the toolkit holds, for this event: the selection the user may have moved, the length
    // the text will have.
    let held = null;
    if (this.composing) {
      // Inside a composition only the Return and delete keys are the toolkit's (they commit the
      // marked text first, and so end the composition); the rest joins the marked text.
      if (!key) return;
      this.composing = null;
    } else {
      this.settleUnfinishedEdit();
      held = this.port.toolkitSelection(this.id);
      this.reportSelection(held);
    }
    if (key) {
      event.preventDefault();
      if (key === 'return') {
        this.port.pressReturn(this.id);
      } else {
        this.port.pressDelete(this.id);
      }
      this.showUnshown();
      return;
    }
    if (event.inputType === 'insertText' && typeof event.data === 'string') {
      // No input to put it to: nothing is typed.
      if (held === null) {
        event.preventDefault();
      } else {
        this.replaceBeforeBrowser(event, held.length);
      }
    }
    // Any other edit is settled at "input", once the browser has shown what it did.
  }

  // The toolkit's key that a beforeinput stands for, or null. Android's keyboards send keydown
  // with key code 229 and no key, so Return and delete are read here, never from keydown; a
  // keyboard that commits a lone line break as text means its Return key too.
  static keyOf(event) {
    switch (event.inputType) {
      case 'insertLineBreak':
      case 'insertParagraph':
        return 'return';
      case 'deleteContentBackward':
        return 'delete';
      case 'insertText':
        return event.data === '\n' || event.data === '\r\n' ? 'return' : null;
      default:
        return null;
    }
  }

  // A first half of a surrogate pair that the next edit does not complete is no character: the
  // element stops showing it, and the edit applies to the toolkit's text.
  dropHalfTypedUnlessCompleted(event) {
    if (this.halfTyped === null) return;
    const completes = event.inputType === 'insertText' && typeof event.data === 'string' &&
        NkbWeb.TextEdits.beginsWithLowSurrogate(event.data);
    if (!completes || this.element.value !== this.halfTyped.shows) this.dropHalfTyped();
  }

  // The element shows again what it showed before the half came, which the toolkit holds.
  dropHalfTyped() {
    const half = this.halfTyped;
    if (half === null) return;
    this.halfTyped = null;
    this.show(half.before, half.start, half.end);
  }

  // Puts a typed text to the toolkit as an edit of the selection (of a text of `length` units);
  // the browser applies it when the toolkit accepts it, and nothing happens when the toolkit
  // refuses it. A text that ends in the first half of a surrogate pair is left to the browser to
  // show, unjudged, until the second half comes: the pair is put then, replacing what the first
  // half replaced.
  replaceBeforeBrowser(event, length) {
    const half = this.halfTyped;
    this.halfTyped = null;
    const start = half ? half.start : this.element.selectionStart;
    const end = half ? half.end : this.element.selectionEnd;
    const text = half ? half.text + event.data : event.data;
    if (NkbWeb.TextEdits.endsInHighSurrogate(text)) {
      // What the element shows until then, which the toolkit holds.
      const before = half ? half.before : this.element.value;
      const shows = NkbWeb.TextEdits.splice(before, start, end, text).text;
      this.halfTyped = {start, end, text, before, shows};
      return;
    }
    if (this.askToolkit(start, end, text)) {
      this.browserEdit = {start, text, length: length - (end - start) + text.length};
    } else {
      event.preventDefault();
      if (half) this.show(half.before, start, end);
      this.showUnshown();
    }
  }

  // The toolkit's user edit, with the element held while the toolkit answers.
  askToolkit(start, end, text) {
    this.answering = true;
    try {
      return this.port.userReplace(this.id, start, end, text);
    } finally {
      this.answering = false;
    }
  }

  onInput(event) {
    // A composition step after the toolkit ended the composition (a browser that goes on with
    // it): a new composition, on the toolkit's text, which the element showed.
    if (!this.composing && event.isComposing && this.isFocused()) this.composing = 'fresh';
    if (this.composing) {
      this.holdStep();
      return;
    }
    // The first half of a pair, shown: it is put with the second.
    if (this.halfTyped !== null && this.element.value === this.halfTyped.shows) return;
    this.halfTyped = null;
    const expected = this.browserEdit;
    this.browserEdit = null;
    this.settle(expected);
  }

  // An accepted edit whose "input" never came (a browser that dropped it) is settled before the
  // next one, so that code's changes are not held for ever.
  settleUnfinishedEdit() {
    if (this.browserEdit === null) return;
    const expected = this.browserEdit;
    this.browserEdit = null;
    this.settle(expected);
  }

  // The browser has edited the element on its own: `expected` is the accepted edit it was to
  // apply, or null (the element showed the toolkit's text before). A difference that the toolkit
  // has not heard of goes to it as one edit, unless code has changed the text meanwhile (code
  // wins). Then the element shows the toolkit's text and selection.
  settle(expected) {
    if (this.unshown === 'text') {
      this.showToolkit();
      return;
    }
    const shown = this.element.value;
    if (expected !== null && NkbWeb.DomPeer.applied(shown, expected)) {
      if (this.unshown === null) {
        const caret = expected.start + expected.text.length;
        this.select(caret, caret);
      }
      this.showUnshown();
      return;
    }
    // The toolkit's text: with the accepted edit in it, if there was one.
    const base = this.port.toolkitText(this.id);
    if (base === null) return;
    if (shown === base) {
      // The toolkit's selection, where the browser's own edit may have left another.
      this.unshown = null;
      const selection = this.port.toolkitSelection(this.id);
      if (selection !== null) this.select(selection.start, selection.end);
      return;
    }
    const edit = NkbWeb.TextEdits.changedRegion(base, shown);
    this.unshown = null;
    if (!this.askToolkit(edit.start, edit.end, edit.text) || this.unshown !== null) {
      // Refused, or code changed the text or selection in answer: the toolkit's stand.
      this.showToolkit();
    } else {
      const caret = edit.start + edit.text.length;
      this.select(caret, caret);
    }
  }

  // Whether the element `shown` holds the accepted edit as the browser applies it: the edit's
  // text where it was put, in a text of the length it makes. (The rest is what the element showed
  // before, the toolkit's text, which no browser changes in the same edit.)
  static applied(shown, expected) {
    return shown.length === expected.length && shown.startsWith(expected.text, expected.start);
  }

  onKeyDown(event) {
    this.putHeldStep();
    if (!this.isFocused()) return;
    this.device.keyPressed(event);
    if (event.isComposing || event.keyCode === 229) return;
    this.settleUnfinishedEdit();
    if (event.key === 'Enter') {
      event.preventDefault();
      this.reportSelection();
      this.port.pressReturn(this.id);
    } else if (event.key === 'Backspace' && this.element.selectionEnd === 0) {
      // Nothing before the caret: the browser raises no beforeinput, yet the engine hears of
      // every press of the delete key.
      event.preventDefault();
      this.port.pressDelete(this.id);
    }
  }

  // The composition replaces the selection, which the toolkit then holds as the element does.
  onCompositionStart() {
    this.putHeldStep();
    this.dropHalfTyped();
    this.settleUnfinishedEdit();
    this.reportSelection();
    this.composing = 'fresh';
  }

  // The browser has shown a step of the composition: it reaches the toolkit once the browser's
  // task is over, unless the composition ends first (then it is the commit).
  holdStep() {
    // A step still held is a step of its own: the toolkit hears it first.
    this.putHeldStep();
    this.heldStep = this.shown();
    this.device.win.setTimeout(() => this.putHeldStep(), 0);
  }

  putHeldStep() {
    if (this.heldStep === null) return;
    const step = this.heldStep;
    this.heldStep = null;
    this.reportMarkedText(step);
  }

  // What the element shows: its text and selection.
  shown() {
    const element = this.element;
    return {value: element.value, start: element.selectionStart, end: element.selectionEnd};
  }

  // Puts the composition's current step to the toolkit: what the element shows in place of what
  // the step replaces in the toolkit's text (its marked text, or its selection), with its
  // selection. Nothing is written back: the toolkit judges the marked text only once it is
  // committed.
  reportMarkedText(shown = this.shown()) {
    if (this.composing !== 'fresh' && this.composing !== 'marking') return;
    const toolkit = this.toolkit();
    if (toolkit === null) return;
    const value = shown.value;
    const replaced = toolkit.marked || toolkit;
    const region =
        NkbWeb.TextEdits.changedRegion(toolkit.text, value, replaced.start, replaced.end);
    if ((region.start !== replaced.start || region.end !== replaced.end) &&
        !this.widenMarkedRange(toolkit, region)) {
      return;
    }
    const clamp = (offset) => Math.min(Math.max(offset - region.start, 0), region.text.length);
    const text = region.text;
    const start = clamp(shown.start);
    const end = clamp(shown.end);
    if (this.composing === 'marking' &&
        NkbWeb.DomPeer.holdsMarked(toolkit, region.start, text, start, end)) {
      return;
    }
    this.composing = 'marking';
    // Refused, the toolkit has no part in this composition any more (unless code ended it).
    if (!this.port.setMarkedText(this.id, text, start, end) && this.composing === 'marking') {
      this.composing = 'abandoned';
    }
  }

  // Whether the toolkit hears the composition's steps: code has not ended it meanwhile.
  putsSteps() { return this.composing === 'fresh' || this.composing === 'marking'; }

  // Whether the toolkit holds `text` marked at `at` already, with the selection start..end of it
  // (an empty step leaves nothing marked, and the caret at `at`).
  static holdsMarked(toolkit, at, text, start, end) {
    const marked = toolkit.marked || {start: at, end: at};
    return marked.start === at && marked.end - marked.start === text.length &&
        toolkit.text.startsWith(text, at) && toolkit.start === at + start &&
        toolkit.end === at + end;
  }

  // The browser changed the text outside what the step replaces (a key deleted what came before
  // it): the toolkit's marked text is taken out, and the wider range, in the toolkit's text
  // without it, selected, for the next step to replace. False when the toolkit refused.
  widenMarkedRange(toolkit, region) {
    const replaced = toolkit.marked || toolkit;
    // Without the marked text (or the selection the composition began on) the toolkit holds
    // this much.
    const remaining = toolkit.text.length - (replaced.end - replaced.start);
    const suffix = toolkit.text.length - region.end;
    const widened = {start: region.start, end: remaining - suffix};
    if (!this.port.setMarkedText(this.id, '', 0, 0)) {
      if (this.putsSteps()) this.composing = 'abandoned';
      return false;
    }
    if (this.putsSteps()) this.port.userSelect(this.id, widened.start, widened.end);
    if (!this.putsSteps()) return false;
    this.composing = 'fresh';
    return true;
  }

  onCompositionEnd() {
    const stepHeld = this.heldStep !== null;
    this.heldStep = null;
    // None: the toolkit ended it already, and the element shows the toolkit's text.
    if (!this.composing) return;
    // The commit's last step, held or not come as an "input", is the commit itself.
    if ((stepHeld || this.composing === 'fresh') && this.commitInOneEdit()) return;
    this.reportMarkedText();
    // Ended by the toolkit meanwhile: a step had been put, and the commit finds nothing marked.
    const composing = this.composing || 'marking';
    this.composing = null;
    this.browserEdit = null;
    if (composing === 'marking') {
      // Committed, the marked text stays in the text as it stood; the toolkit shows what it
      // made of it.
      this.port.commitMarkedText(this.id);
      this.showUnshown();
    } else if (composing === 'fresh') {
      this.settle(null);
    } else {
      this.showToolkit();
    }
  }

  // Puts what the element shows in place of the toolkit's marked text (or its selection) to the
  // toolkit as the commit, one edit that it judges; the composition is over. False, with nothing
  // put, when the step reaches beyond what it replaces (the toolkit then hears it as a step first)
  // or repeats the marked text as the toolkit holds it.
  commitInOneEdit() {
    const toolkit = this.toolkit();
    if (toolkit === null) return false;
    const value = this.element.value;
    const replaced = toolkit.marked || toolkit;
    const region =
        NkbWeb.TextEdits.changedRegion(toolkit.text, value, replaced.start, replaced.end);
    if (region.start !== replaced.start || region.end !== replaced.end) return false;
    if (this.composing === 'marking' &&
        NkbWeb.DomPeer.holdsMarked(toolkit, region.start, region.text,
                                   toolkit.start - region.start, toolkit.end - region.start)) {
      return false;
    }
    this.composing = null;
    this.browserEdit = null;
    // The toolkit shows what it made of the commit; without its word, what it holds.
    if (!this.port.commitText(this.id, region.text)) this.showToolkit();
    this.showUnshown();
    return true;
  }

  onSelectionChange() {
    if (this.composing || this.answering || !this.isFocused()) return;
    this.reportSelection();
  }

  // Tells the toolkit of a selection that the user moved, while the element shows the toolkit's
  // text (otherwise an edit is under way and its settling places the caret). `held`: the
  // toolkit's selection, where the caller has read it.
  reportSelection(held) {
    const start = this.element.selectionStart;
    const end = this.element.selectionEnd;
    if (start === null || !this.showsToolkitText()) return;
    const selection = held === undefined ? this.port.toolkitSelection(this.id) : held;
    if (selection === null || (start === selection.start && end === selection.end)) return;
    this.port.userSelect(this.id, start, end);
  }

  onFocus() {
    this.element.removeAttribute('aria-hidden');
    this.device.inputFocused(this);
  }

  onBlur() {
    this.putHeldStep();
    if (!this.isFocused()) this.element.setAttribute('aria-hidden', 'true');
    this.device.inputBlurred(this);
  }
};
