// What the engine holds once things settle, where the user acts before the bridge has caught up:
// keys typed while a show waits for its keyboard, a show after a keyboard that left unasked, the
// caret moved without editing, and an engine update that the user's keys overtake.
'use strict';

const assert = require('node:assert/strict');
const {test, useBrowser} = require('./support/fixture');
const {KeyboardType, CharacterValidation, RefusedReason} = require('./support/codes');
const {
  openEnginePage,
  heard,
  waitForCallbacks,
  focusField,
  lowerKeyboard,
  waitPastShowGrace,
} = require('./support/engine');
const {shownInput, engineTextBecomes, refusals} = require('./support/typing');

const fixture = useBrowser();

const desktop = {
  width: 1280,
  height: 800,
  deviceScaleFactor: 1,
  isMobile: false,
  hasTouch: false
};

// The engine asks for the keyboard and the bridge focuses the input; resolves once it has.
async function showAndWaitForFocus(page, text, configuration) {
  await page.evaluate(
      (text, configuration) => engine.show(text, text.length, text.length, configuration), text,
      configuration);
  await page.waitForFunction(
      () => document.activeElement && document.activeElement.dataset.nkbInput);
}

test(
    'keys typed before a desktop show completes are judged, and the engine hears them',
    async () => {
      const page = await openEnginePage(fixture, (page) => page.setViewport(desktop));
      await showAndWaitForFocus(page, '', {
        characterValidation: CharacterValidation.emailAddress,
        keyboardType: KeyboardType.emailAddress,
      });
      await page.keyboard.type('a@b@c');  // at once: no soft keyboard will come on a desktop
      await waitForCallbacks(page, 'onKeyboardShow');
      assert.deepEqual(await engineTextBecomes(page, 'a@bc'), {text: 'a@bc', start: 4, end: 4});
      assert.deepEqual(await shownInput(page), {tag: 'INPUT', text: 'a@bc', start: 4, end: 4});
      assert.deepEqual(
          await refusals(page), [RefusedReason.validation], 'the second at sign was dropped');
      await page.keyboard.type('d');
      assert.deepEqual(await engineTextBecomes(page, 'a@bcd'), {text: 'a@bcd', start: 5, end: 5});
      assert.deepEqual(page.pageErrors, []);
    });

test('after a keyboard left unasked, the next show waits and keeps its input focused', async () => {
  const page = await openEnginePage(fixture);
  await focusField(page, {});
  await waitPastShowGrace(page);
  await lowerKeyboard(page);  // the user closes the keyboard: a cancel
  await waitForCallbacks(page, 'onKeyboardCancel');

  // The engine asks again, and the user leaves the input while its keyboard would slide in. The
  // show completes only with the input focused again (the wait asks for the focus until it times
  // out): never Visible with no focus.
  await showAndWaitForFocus(page, 'abc', {});
  await page.evaluate(() => document.activeElement.blur());
  await waitForCallbacks(page, 'onKeyboardShow', 2);
  const focused = await page.evaluate(
      () => Boolean(document.activeElement && document.activeElement.dataset.nkbInput));
  assert.equal(focused, true, 'the bridge reports the keyboard shown for a focused input');
  assert.equal((await heard(page, 'onKeyboardCancel')).length, 1);
  await page.keyboard.type('d');
  assert.deepEqual(await engineTextBecomes(page, 'abcd'), {text: 'abcd', start: 4, end: 4});
  assert.deepEqual(page.pageErrors, []);
});

test('the caret moved or the text selected reaches the engine once per move', async () => {
  const page = await openEnginePage(fixture);
  await focusField(page, {}, {text: 'hello'});
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyA');
  await page.keyboard.up('Control');
  await page.waitForFunction(() => {
    const moves = engine.calls('onSelectionChanged');
    return moves.length > 0 && moves[moves.length - 1].values[1] === 5;
  });
  // The browser may report the two caret moves as one when they come in one task.
  const moves = (await heard(page, 'onSelectionChanged')).map((call) => call.values.slice(0, 2));
  assert.deepEqual(moves.slice(-2), [[3, 3], [0, 5]]);
  assert.ok(
      moves.every((move, i) => i === 0 || String(move) !== String(moves[i - 1])),
      `no move reported twice: ${JSON.stringify(moves)}`);

  // The engine's own selection, and an edit, are no moves of the user's.
  await page.evaluate(() => engine.update('hello', 1, 2));
  await page.waitForFunction(() => document.activeElement.selectionStart === 1);
  await page.keyboard.type('i');
  assert.deepEqual(await engineTextBecomes(page, 'hillo'), {text: 'hillo', start: 2, end: 2});
  assert.equal((await heard(page, 'onSelectionChanged')).length, moves.length);
  assert.deepEqual(page.pageErrors, []);
});

test(
    'an engine update overtaken by keys wins, and the engine hears what the input holds',
    async () => {
      const page = await openEnginePage(fixture);
      await focusField(page, {}, {text: 'hello'});
      // The chat clears its field; the user types before the bridge's next pass takes that.
      await page.evaluate(() => {
        engine.update('', 0, 0);
        for (const key of 'abc') document.execCommand('insertText', false, key);
      });
      assert.deepEqual(await engineTextBecomes(page, ''), {text: '', start: 0, end: 0});
      // The engine heard the keys after it sent its update: it must hear the input's text again.
      const texts = (await heard(page, 'onTextEditUpdate')).map((call) => call.text);
      assert.deepEqual(texts.slice(-4), ['helloa', 'helloab', 'helloabc', '']);
      assert.deepEqual(await shownInput(page), {tag: 'INPUT', text: '', start: 0, end: 0});
      await page.keyboard.type('d');
      assert.deepEqual(await engineTextBecomes(page, 'd'), {text: 'd', start: 1, end: 1});
      assert.deepEqual(page.pageErrors, []);
    });
