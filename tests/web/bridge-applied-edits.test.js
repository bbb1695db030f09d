// Edits that the browser has already applied when the page hears of them: an input method's
// commit (in each browser engine's own order of events), a paste, an autocorrection, autofill.
// The field's rules judge each before the engine hears anything: the engine never hears text
// that they refuse, not even for a moment.
'use strict';

const assert = require('node:assert/strict');
const {test, useBrowser} = require('./support/fixture');
const {CharacterValidation, RefusedReason} = require('./support/codes');
const {openEnginePage, focusField, heard, waitForCallbacks} = require('./support/engine');
const {shownInput, engineTextBecomes, refusals} = require('./support/typing');

const fixture = useBrowser();
const grin = '\u{1F600}';

// Plays `steps` on the focused input in one task, as a browser dispatches what one input method
// event makes of it: a step is an event ({event, inputType, data, isComposing, keyCode}) or what
// the element shows from then on ({value}, the caret at its end).
function play(page, steps) {
  return page.evaluate((steps) => {
    const element = document.activeElement;
    for (const step of steps) {
      if (step.value !== undefined) {
        element.value = step.value;
        element.setSelectionRange(step.value.length, step.value.length);
        continue;
      }
      const {event, inputType, data = null, isComposing = false, keyCode = 0} = step;
      let dispatched;
      if (event.startsWith('composition')) {
        dispatched = new CompositionEvent(event, {data: data || '', bubbles: true});
      } else if (event === 'keydown') {
        dispatched = new KeyboardEvent(event, {key: 'Unidentified', isComposing, bubbles: true});
        Object.defineProperty(dispatched, 'keyCode', {value: keyCode});
      } else {
        dispatched = new InputEvent(event, {
          inputType,
          data,
          isComposing,
          bubbles: true,
          cancelable: event === 'beforeinput' && !isComposing,
        });
      }
      element.dispatchEvent(dispatched);
    }
  }, steps);
}

const composing = (type, data) => [
  {event: 'beforeinput', inputType: type, data, isComposing: true},
  {event: 'input', inputType: type, data, isComposing: true},
];

// How each engine ends a composition of marked text after `before` by committing `committed`.
const commits = {
  Chromium: (before, committed) => [
    {event: 'compositionupdate', data: committed},
    {value: before + committed},
    ...composing('insertCompositionText', committed),
    {event: 'compositionend', data: committed},
  ],
  Firefox: (before, committed) => [
    {event: 'compositionupdate', data: committed},
    {value: before + committed},
    ...composing('insertCompositionText', committed),
    {event: 'compositionend', data: committed},
    {event: 'input', inputType: 'insertCompositionText', data: committed},
  ],
  WebKit: (before, committed) => [
    {event: 'beforeinput', inputType: 'deleteCompositionText', isComposing: true},
    {value: before},
    {event: 'input', inputType: 'deleteCompositionText', isComposing: true},
    {event: 'compositionend', data: ''},
    {event: 'keydown', keyCode: 229},
    {event: 'beforeinput', inputType: 'insertFromComposition', data: committed, isComposing: true},
    {value: before + committed},
    {event: 'input', inputType: 'insertFromComposition', data: committed, isComposing: true},
    {event: 'compositionend', data: committed},
  ],
};

// Every text the engine heard from the `from`th text edit on, each once in a row.
async function textsHeardSince(page, from) {
  const texts = [
    ...(await heard(page, 'onTextEditUpdate')).slice(from),
  ].map((call) => call.text);
  return texts.filter((text, at) => at === 0 || texts[at - 1] !== text);
}

const judged = [
  {rule: 'an emoji where none is allowed', configuration: {}, before: 'x', committed: grin,
   text: 'x', refused: [RefusedReason.emoji]},
  {rule: 'into a full field', configuration: {characterLimit: 3}, before: 'xyz', committed: 'ab',
   text: 'xyz', refused: [RefusedReason.limit]},
  {rule: 'a letter in an Integer field',
   configuration: {characterValidation: CharacterValidation.integer}, before: '1',
   committed: '2a', text: '12', refused: [RefusedReason.validation]},
];

test('an input method\'s commit is judged before the engine hears it', async (t) => {
  for (const [engine, commit] of Object.entries(commits)) {
    for (const {rule, configuration, before, committed, text, refused} of judged) {
      await t.test(`${engine}: ${rule}`, async () => {
        const page = await openEnginePage(fixture);
        await focusField(page, configuration, {text: before});
        await play(page, [
          {event: 'compositionstart'},
          {event: 'compositionupdate', data: '\u3048'},
          {value: `${before}\u3048`},
          ...composing('insertCompositionText', '\u3048'),
        ]);
        await waitForCallbacks(page, 'onCompositionUpdate');
        const from = (await heard(page, 'onTextEditUpdate')).length;
        await play(page, commit(before, committed));
        await waitForCallbacks(page, 'onEditRefused');
        assert.deepEqual(await engineTextBecomes(page, text),
                         {text, start: text.length, end: text.length});
        // Between the marked text and the judged commit, nothing else: WebKit's removal of the
        // marked text is the text before the composition.
        assert.deepEqual(await textsHeardSince(page, from), engine === 'WebKit' && text !== before ?
                         [before, text] : [text]);
        assert.deepEqual(await refusals(page), refused);
        assert.deepEqual(await shownInput(page), {tag: 'INPUT', text, start: text.length,
                                                  end: text.length});
        assert.deepEqual(page.pageErrors, []);
      });
    }
  }
});

// Edits that arrive whole, applied by the browser and settled at "input".
const applied = {
  'WebKit: an emoji key without a composition': (before, text) => [
    {event: 'beforeinput', inputType: 'insertFromComposition', data: text, isComposing: true},
    {value: before + text},
    {event: 'input', inputType: 'insertFromComposition', data: text, isComposing: true},
    {event: 'compositionend', data: text},
  ],
  'a paste': (before, text) => [
    {event: 'beforeinput', inputType: 'insertFromPaste'},
    {value: before + text},
    {event: 'input', inputType: 'insertFromPaste'},
  ],
  'an autocorrection': (before, text) => [
    {event: 'beforeinput', inputType: 'insertReplacementText', data: text},
    {value: before + text},
    {event: 'input', inputType: 'insertReplacementText', data: text},
  ],
  'autofill': (before, text) => [{value: before + text}, {event: 'input'}],
};

test('an edit the browser applied whole is judged before the engine hears it', async (t) => {
  for (const [path, edit] of Object.entries(applied)) {
    for (const {rule, configuration, before, committed, text, refused} of judged) {
      await t.test(`${path}: ${rule}`, async () => {
        const page = await openEnginePage(fixture);
        await focusField(page, configuration, {text: before});
        const from = (await heard(page, 'onTextEditUpdate')).length;
        await play(page, edit(before, committed));
        await waitForCallbacks(page, 'onEditRefused');
        assert.deepEqual(await shownInput(page), {tag: 'INPUT', text, start: text.length,
                                                  end: text.length});
        const texts = await textsHeardSince(page, from);
        assert.ok(texts.every((heardText) => heardText === text), JSON.stringify(texts));
        assert.deepEqual(await refusals(page), refused);
        assert.deepEqual(page.pageErrors, []);
      });
    }
  }
});
