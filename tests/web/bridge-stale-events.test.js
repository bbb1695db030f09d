// Events that the page still delivers to an input that the bridge no longer edits: the peer of a
// field the engine has moved away from, or of an input that has left the toolkit. None of them
// reaches the engine, and the element goes back to its input's text.
'use strict';

const assert = require('node:assert/strict');
const {test, useBrowser} = require('./support/fixture');
const {LineType, AutofillType} = require('./support/codes');
const {openEnginePage, waitForCallbacks, focusField} = require('./support/engine');

const fixture = useBrowser();

// Every kind of user action the peer listens for, dispatched on `window.stale`.
function actOnStaleElement(page) {
  return page.evaluate(() => {
    const element = window.stale;
    const input = (type, init) =>
        element.dispatchEvent(new InputEvent(type, Object.assign({cancelable: true}, init)));
    element.value += 'zzz';
    input('input', {inputType: 'insertText', data: 'zzz'});
    input('beforeinput', {inputType: 'insertText', data: 'q'});
    input('beforeinput', {inputType: 'insertLineBreak'});
    input('beforeinput', {inputType: 'deleteContentBackward'});
    element.dispatchEvent(new KeyboardEvent('keydown', {key: 'Enter', code: 'Enter'}));
    element.setSelectionRange(0, 0);
    element.dispatchEvent(new KeyboardEvent('keydown', {key: 'Backspace', code: 'Backspace'}));
    element.dispatchEvent(new Event('select'));
    element.dispatchEvent(new FocusEvent('blur'));
  });
}

// The callbacks heard after the first `count`, as "name text values...".
function heardSince(page, count) {
  return page.evaluate(
      (count) => engine.heard.slice(count).map(
          (call) => [call.callback, call.text, ...call.values.slice(0, 2)].join(' ')),
      count);
}

// Ends with a key typed into the field being edited: once its update is heard, anything the
// stale events caused would have been heard before it.
async function typeIntoCurrentField(page) {
  const updates = (await page.evaluate(() => engine.calls('onTextEditUpdate'))).length;
  await page.keyboard.type('!');
  await waitForCallbacks(page, 'onTextEditUpdate', updates + 1);
}

// [first field, second field, what the engine hears after the stale events and a key typed
// into the second field, what the first field's element shows].
const switches = {
  'single-line, then multi-line':
      [{}, {lineType: LineType.multiLineSubmit}, ['onTextEditUpdate two! 4 4'], 'one'],
  'multi-line, then single-line':
      [{lineType: LineType.multiLineSubmit}, {}, ['onTextEditUpdate two! 4 4'], 'one'],
  // The browser's autofill may still fill the user name field (an "input" event), and the
  // engine hears of it; the keys do not reach it.
  'user name, then password': [
    {autofillType: AutofillType.username},
    {autofillType: AutofillType.password, secure: true},
    [
      `onAutofillUpdate onezzz ${AutofillType.username} 0`,
      'onTextEditUpdate two! 4 4',
      `onAutofillUpdate two! ${AutofillType.password} 0`,
    ],
    'onezzz',
  ],
};

test('events for the field edited before are ignored', async (t) => {
  for (const [name, [before, after, expected, staleValue]] of Object.entries(switches)) {
    await t.test(name, async () => {
      const page = await openEnginePage(fixture);
      await focusField(page, before, {text: 'one'});
      await page.evaluate(() => {
        window.stale = document.activeElement;
      });
      await focusField(page, after, {text: 'two'});
      const heard = (await page.evaluate(() => engine.heard.length));

      await actOnStaleElement(page);
      await typeIntoCurrentField(page);
      await page.waitForFunction(
          (count) => engine.heard.length >= count, {}, heard + expected.length);
      assert.deepEqual(await heardSince(page, heard), expected);
      assert.equal(await page.evaluate(() => window.stale.value), staleValue);
      assert.deepEqual(page.pageErrors, []);
    });
  }
});

test('events for an input that has left the toolkit are ignored', async () => {
  const page = await openEnginePage(fixture);
  await focusField(page, {}, {text: 'one'});
  await page.evaluate(() => {
    window.stale = document.activeElement;
  });
  // A new bridge replaces the views of the old one: their peers leave the page.
  await page.evaluate(() => Module.ccall('test_engine_start', null, [], []));
  await page.waitForFunction(() => !window.stale.isConnected);
  await focusField(page, {}, {text: 'two'});
  const heard = (await page.evaluate(() => engine.heard.length));

  await actOnStaleElement(page);
  await typeIntoCurrentField(page);
  assert.deepEqual(await heardSince(page, heard), ['onTextEditUpdate two! 4 4']);
  assert.deepEqual(page.pageErrors, []);
});
