// An engine at the edges, in a page: keys typed as it moves to another field, and selections it
// puts inside a character.
'use strict';

const assert = require('node:assert/strict');
const {test} = require('node:test');
const {useBrowser} = require('./support/fixture');
const {openEnginePage, focusField, heard, waitForCallbacks} = require('./support/engine');
const {shownInput, engineTextBecomes} = require('./support/typing');

const fixture = useBrowser();

test('keys typed as the engine moves to another field never reach it', async () => {
  const page = await openEnginePage(fixture);
  await focusField(page, {}, {text: 'old'});
  const shown = (await heard(page, 'onKeyboardShow')).length;
  // In one task, before the pump can take the show: the browser's own edit of the old field.
  await page.evaluate(() => {
    engine.show('new', 3, 3, {});
    document.execCommand('insertText', false, 'x');
  });
  await waitForCallbacks(page, 'onKeyboardShow', shown + 1);
  assert.equal((await shownInput(page)).text, 'new');
  await page.keyboard.type('y');
  assert.deepEqual(await engineTextBecomes(page, 'newy'), {text: 'newy', start: 4, end: 4});
  const texts = (await heard(page, 'onTextEditUpdate')).map((call) => call.text);
  assert.ok(!texts.some((text) => text.includes('oldx')), JSON.stringify(texts));
});

test('a selection inside a character moves to its nearest boundary', async (t) => {
  const cases = [
    {name: 'a caret inside a surrogate pair', text: 'a\u{1F600}b', start: 2, end: 2, at: [1, 1]},
    {name: 'a selection from inside one', text: 'a\u{1F600}b', start: 2, end: 4, at: [1, 4]},
    {name: 'a caret inside a flag', text: '\u{1F1EB}\u{1F1F7}!', start: 3, end: 3, at: [4, 4]},
  ];
  for (const {name, text, start, end, at} of cases) {
    await t.test(name, async () => {
      const page = await openEnginePage(fixture);
      await focusField(page, {emojisAllowed: true}, {text, start, end});
      assert.deepEqual(await shownInput(page), {tag: 'INPUT', text, start: at[0], end: at[1]});

      await page.evaluate(() => engine.update('', 0, 0));
      await page.waitForFunction(() => document.activeElement.value === '');
      await page.evaluate((text, start, end) => engine.update(text, start, end), text, start, end);
      await page.waitForFunction((text) => document.activeElement.value === text, {}, text);
      assert.deepEqual(await shownInput(page), {tag: 'INPUT', text, start: at[0], end: at[1]});

      await page.keyboard.type('X');
      const typed = text.slice(0, at[0]) + 'X' + text.slice(at[1]);
      const caret = at[0] + 1;
      assert.deepEqual(
          await engineTextBecomes(page, typed), {text: typed, start: caret, end: caret});
    });
  }
});
