// The DOM peer of one toolkit text input: an invisible <input> (a <textarea> for a multi-line
// input) that holds the browser's focus, so that the phone raises its soft keyboard and the
// browser's own editing and input methods do the typing.
//
// Two streams meet here. The toolkit tells the peer what code changed (text, selection, traits,
// focus) and the peer shows it. The browser tells the peer what the user does, and the peer turns
// it into the toolkit's user actions:
// - a typed character (beforeinput "insertText") is put to the toolkit as an edit of the
//   selection before the browser applies it; a refusal cancels it, so the text and the selection
//   stay exactly as they were;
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
// While the toolkit answers an edit that the browser has yet to apply, or while a composition
// runs, what code changes is kept in the model and shown once the browser is done.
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
    // What the toolkit holds: text and selection in UTF-16 code units, and its marked text's
    // range ({start, end}) while it holds one (null or absent otherwise).
    this.model = {text: '', start: 0, end: 0, marked: null};
    // Bumped by every change that code pushes, to tell whether code acted during a call.
    this.pushes = 0;
    // Set while the toolkit answers an edit that the browser applies afterwards.
    this.answering = false;
    // What the browser will show once it has applied an accepted edit ({text, start, end}), until
    // "input".
    this.browserEdit = null;
    // Whether the browser is composing, and what of it the toolkit has heard: null when it is
    // not; 'fresh' until a step is put to the toolkit (again once the marked range widens);
    // 'marking' after; 'abandoned' once code has set the text (the toolkit then holds no marked
    // text, and the rest is not put). What a step replaces is the toolkit's: the model's marked
    // range, or its selection while nothing is marked.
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

  // `marked` is the toolkit's marked range, null (or absent) for none.
  setText(text, start, end, marked) {
    this.model = {text, start, end, marked: marked || null};
    ++this.pushes;
    if (this.composing) this.composing = 'abandoned';
    this.showModelUnlessHeld();
  }

  setSelection(start, end) {
    this.model = {text: this.model.text, start, end, marked: this.model.marked};
    ++this.pushes;
    this.showModelUnlessHeld();
  }

  setTraits(traits) {
    NkbWeb.TraitAttributes.apply(this.element, NkbWeb.TraitAttributes.attributesFor(traits));
    // A login input joins the login form, and leaves it when its content type changes.
    this.device.adopt(this);
    // A change of type may reset the element's selection.
    this.showModelUnlessHeld();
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
    this.device.focusMovedByCode(() => this.element.focus({preventScroll: true}));
    this.showModelUnlessHeld();
  }

  // The toolkit ended the composition (code set the text, the focus moved): the element shows
  // the toolkit's text, which ends the browser's composition too, and whatever the browser still
  // reports of it is not put to the toolkit.
  endComposition() {
    if (!this.composing) return;
    this.composing = null;
    this.showModelUnlessHeld();
  }

  blur() { this.device.focusMovedByCode(() => this.element.blur()); }

  showModelUnlessHeld() {
    if (this.answering || this.browserEdit !== null || this.composing) return;
    this.showModel();
  }

  // The element shows the model: the text where it differs (assigning the value resets the
  // browser's undo history and caret), then the selection. `shown` is the element's text, when
  // the caller holds it: compared by identity with the model's (the usual case after an accepted
  // edit), the check costs nothing, where reading the value back and comparing it costs a pass
  // over the whole text.
  showModel(shown = this.element.value) {
    const element = this.element;
    if (shown !== this.model.text) element.value = this.model.text;
    if (element.selectionStart !== this.model.start || element.selectionEnd !== this.model.end) {
      element.setSelectionRange(this.model.start, this.model.end);
    }
  }

  // --- The user's actions -----------------------------------------------------------------------

  // Keys and typing reach the focused element alone; one that arrives here otherwise is late, for
  // an input the user has left. (Autofill comes as "input", and may fill an unfocused peer.)
  onBeforeInput(event) {
    this.putHeldStep();
    if (!this.isFocused()) return;
    if (event.isComposing || event.inputType === 'insertCompositionText') return;
    const key = NkbWeb.DomPeer.keyOf(event);
    if (this.composing) {
      // Inside a composition only the Return and delete keys are the toolkit's (they commit the
      // marked text first, and so end the composition); the rest joins the marked text.
      if (!key) return;
      this.composing = null;
    } else {
      this.settleUnfinishedEdit();
      this.reportSelection();
    }
    if (key) {
      event.preventDefault();
      if (key === 'return') {
        this.port.pressReturn(this.id);
      } else {
        this.port.pressDelete(this.id);
      }
      this.showModelUnlessHeld();
      return;
    }
    if (event.inputType === 'insertText' && typeof event.data === 'string') {
      this.replaceBeforeBrowser(event);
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

  // Puts a typed text to the toolkit as an edit of the selection; the browser applies it when
  // the toolkit accepts it, and nothing happens when the toolkit refuses it.
  replaceBeforeBrowser(event) {
    const start = this.element.selectionStart;
    const end = this.element.selectionEnd;
    const before = this.model;
    const applied = NkbWeb.TextEdits.splice(before.text, start, end, event.data);
    if (this.askToolkit(start, end, event.data, applied, before)) {
      this.browserEdit = applied;
    } else {
      event.preventDefault();
      this.showModel();
    }
  }

  // The toolkit's user edit. The model becomes the edit's result first, so that what code
  // changes while the toolkit answers lands on top of it; a refused edit that code left alone
  // leaves the model as it was.
  askToolkit(start, end, text, applied, before) {
    const pushes = this.pushes;
    this.model = applied;
    this.answering = true;
    let accepted = false;
    try {
      accepted = this.port.userReplace(this.id, start, end, text);
    } finally {
      this.answering = false;
    }
    if (!accepted && this.pushes === pushes) this.model = before;
    return accepted;
  }

  onInput(event) {
    // A composition step after the toolkit ended the composition (a browser that goes on with
    // it): a new composition, on the toolkit's text, which the element showed.
    if (!this.composing && event.isComposing && this.isFocused()) this.composing = 'fresh';
    if (this.composing) {
      this.holdStep();
      return;
    }
    const expected = this.browserEdit;
    this.browserEdit = null;
    this.settle(expected === null ? this.model.text : expected.text);
  }

  // An accepted edit whose "input" never came (a browser that dropped it) is settled before the
  // next one, so that code's changes are not held for ever.
  settleUnfinishedEdit() {
    if (this.browserEdit === null) return;
    const expected = this.browserEdit;
    this.browserEdit = null;
    this.settle(expected.text);
  }

  // The browser has edited the element on its own: `base` is what it was expected to show. A
  // difference that the toolkit has not heard of goes to it as one edit, unless code has changed
  // the text meanwhile (code wins). Then the element shows the toolkit's text and selection.
  settle(base) {
    const shown = this.element.value;
    if (shown === base) {
      this.showModel(base);
      return;
    }
    if (base === this.model.text) {
      const edit = NkbWeb.TextEdits.difference(base, shown);
      this.askToolkit(
          edit.start, edit.end, edit.text,
          NkbWeb.TextEdits.splice(base, edit.start, edit.end, edit.text), this.model);
    }
    this.showModel();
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
    const value = shown.value;
    const replaced = this.model.marked || this.model;
    const region = NkbWeb.TextEdits.changedRegion(
        this.model.text, value, replaced.start, replaced.end);
    if ((region.start !== replaced.start || region.end !== replaced.end) &&
        !this.widenMarkedRange(region)) {
      return;
    }
    const clamp = (offset) => Math.min(Math.max(offset - region.start, 0), region.text.length);
    const text = region.text;
    const start = clamp(shown.start);
    const end = clamp(shown.end);
    if (this.composing === 'marking' && this.isMarkedInModel(region.start, text, start, end)) {
      return;
    }
    this.composing = 'marking';
    const pushes = this.pushes;
    const before = this.model;
    // What the toolkit holds after the step.
    const marked = text.length > 0 ? {start: region.start, end: region.start + text.length} : null;
    this.model = {text: value, start: region.start + start, end: region.start + end, marked};
    if (!this.port.setMarkedText(this.id, text, start, end) && this.pushes === pushes) {
      this.abandonComposition(before);
    }
  }

  // Whether the toolkit holds `text` marked at `at` already, with the selection start..end of it
  // (an empty step leaves nothing marked, and the caret at `at`).
  isMarkedInModel(at, text, start, end) {
    const model = this.model;
    const marked = model.marked || {start: at, end: at};
    return marked.start === at && model.text.slice(marked.start, marked.end) === text &&
        model.start === at + start && model.end === at + end;
  }

  // The browser changed the text outside what the step replaces (a key deleted what came before
  // it): the toolkit's marked text is taken out, and the wider range, in the toolkit's text
  // without it, selected, for the next step to replace. False when the toolkit refused.
  widenMarkedRange(region) {
    const model = this.model;
    const replaced = model.marked || model;
    const pushes = this.pushes;
    // Without the marked text (or the selection the composition began on) the toolkit holds this.
    const remaining = model.text.slice(0, replaced.start) + model.text.slice(replaced.end);
    const suffix = model.text.length - region.end;
    const widened = {start: region.start, end: remaining.length - suffix};
    this.model = {text: remaining, start: widened.start, end: widened.end, marked: null};
    if (!this.port.setMarkedText(this.id, '', 0, 0) || this.pushes !== pushes) {
      if (this.pushes === pushes) this.abandonComposition(model);
      return false;
    }
    this.port.userSelect(this.id, widened.start, widened.end);
    if (this.pushes !== pushes) return false;
    this.composing = 'fresh';
    return true;
  }

  // The toolkit has no part in this composition any more: its end shows the toolkit's text.
  abandonComposition(model) {
    this.model = model;
    this.composing = 'abandoned';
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
      const pushes = this.pushes;
      this.port.commitMarkedText(this.id);
      // Committed, the marked text stays in the text as it stood.
      if (this.pushes === pushes) this.model = Object.assign({}, this.model, {marked: null});
      this.showModel();
    } else if (composing === 'fresh') {
      this.settle(this.model.text);
    } else {
      this.showModel();
    }
  }

  // Puts what the element shows in place of the toolkit's marked text (or its selection) to the
  // toolkit as the commit, one edit that it judges; the composition is over. False, with nothing
  // put, when the step reaches beyond what it replaces (the toolkit then hears it as a step first)
  // or repeats the marked text as the toolkit holds it.
  commitInOneEdit() {
    const value = this.element.value;
    const replaced = this.model.marked || this.model;
    const region = NkbWeb.TextEdits.changedRegion(
        this.model.text, value, replaced.start, replaced.end);
    if (region.start !== replaced.start || region.end !== replaced.end) return false;
    const caret = region.start + region.text.length;
    if (this.composing === 'marking' &&
        this.isMarkedInModel(region.start, region.text, this.model.start - region.start,
                             this.model.end - region.start)) {
      return false;
    }
    this.composing = null;
    this.browserEdit = null;
    const pushes = this.pushes;
    const before = this.model;
    this.model = {text: value, start: caret, end: caret, marked: null};
    // The toolkit shows what it made of the commit; without its word, what it held stands.
    if (!this.port.commitText(this.id, region.text) && this.pushes === pushes) this.model = before;
    this.showModel();
    return true;
  }

  onSelectionChange() {
    if (this.composing || this.answering || !this.isFocused()) return;
    this.reportSelection();
  }

  // Tells the toolkit of a selection that the user moved, while the element shows the model's
  // text (otherwise an edit is under way and its settling places the caret). The text is compared
  // last: a selection that has not moved (every key typed) costs no pass over it.
  reportSelection() {
    const start = this.element.selectionStart;
    const end = this.element.selectionEnd;
    if (start === null) return;
    if (start === this.model.start && end === this.model.end) return;
    if (this.element.value !== this.model.text) return;
    this.model = {text: this.model.text, start, end};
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
