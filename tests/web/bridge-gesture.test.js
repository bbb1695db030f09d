// A phone's browser raises its keyboard only for a focus made while the user's tap is handled, so
// the show request that a game makes in its tap handler must focus the input before the tap ends,
// not at the update pump's next pass.
'use strict';

const assert = require('node:assert/strict');
const {test, useBrowser} = require('./support/fixture');
const {CharacterValidation} = require('./support/codes');
const {openEnginePage, raiseKeyboard, waitForCallbacks} = require('./support/engine');

const fixture = useBrowser();

test(
    'a show request made while handling a tap focuses the input inside the tap',
    {notIn: {webkit: 'WebKit\'s driver raises no touch events'}}, async () => {
  const page = await openEnginePage(fixture);
  await page.evaluate((configuration) => {
    // The game's tap handler, on its canvas; then, on the window and after every other handler of
    // the tap, what has the focus.
    document.getElementById('game').addEventListener(
        'touchend', () => engine.show('', 0, 0, configuration));
    window.addEventListener('touchend', () => {
      const focused = document.activeElement;
      window.focusedAsTapEnds = focused && focused.dataset.nkbInput ? focused.tagName : 'none';
    });
  }, {characterValidation: CharacterValidation.integer});
  await page.touchscreen.tap(100, 100);
  await page.waitForFunction(() => window.focusedAsTapEnds !== undefined);
  assert.equal(await page.evaluate(() => window.focusedAsTapEnds), 'INPUT');

  await raiseKeyboard(page);
  await waitForCallbacks(page, 'onKeyboardShow');
  await page.keyboard.type('4x2');
  const updates = await page.evaluate(() => engine.calls('onTextEditUpdate').map((u) => u.text));
  assert.equal(updates[updates.length - 1], '42');
  assert.deepEqual(page.pageErrors, []);
});
