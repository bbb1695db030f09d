// The Phaser example (examples/phaser: a sign-in form on Phaser's text objects) on the installed
// npm package, as a phone's user meets it.
'use strict';

const assert = require('node:assert/strict');
const {test, useBrowser} = require('./support/fixture');
const {raiseKeyboard} = require('./support/engine');
const {compose} = require('./support/input-method');
const {
  assertInputOverField,
  assertMisspeltNameThrows,
  openExample,
  screenshot,
  tapField,
  waitForGame,
} = require('./support/examples');

const fixture = useBrowser();
const [username, password, email, age] = [0, 1, 2, 3];

function shown(page, index) {
  return page.evaluate((index) => window.nkbExample.fields[index].shown.text, index);
}

test(
    'Phaser sign-in form: validated typing, Next, the keyboard lifting the form, composition',
    async () => {
      const page = await openExample(fixture, 'phaser');
      await tapField(page, email);
      await raiseKeyboard(page);
      await waitForGame(page, (game) => game.bridge.keyboardHeight === 900);
      await assertInputOverField(page, email);

      // The e-mail field keeps one at sign; the refusal flashes the field.
      await page.keyboard.type('a@b@c');
      await waitForGame(page, (game, at) => game.fields[at].shown.text === 'a@bc', email);
      assert.ok(await page.evaluate(() => window.nkbExample.flashes) > 0, 'the field flashed');

      // Return is Next: the game moves to the age field, which a tall keyboard would cover.
      await page.keyboard.press('Enter');
      await waitForGame(page, (game, at) => game.focused === at, age);
      await raiseKeyboard(page, 450);
      await waitForGame(page, (game) => game.lift > 0);
      await page.waitForFunction((at) => {
        const rect = window.nkbExample.fieldRectOnCanvas(at);
        const box = document.activeElement.getBoundingClientRect();
        return Math.abs(box.top - rect.y) < 1;
      }, {}, age);
      await assertInputOverField(page, age);
      await page.keyboard.type('12a34');
      await waitForGame(page, (game, at) => game.fields[at].shown.text === '123', age);
      await screenshot(page, 'example-phaser-keyboard.png');

      // An input method's composition in the user name, committed as one edit.
      await tapField(page, username);
      await waitForGame(page, (game) => game.lift === 0);
      // (GTK's own input method in WebKit composes by code point: there only the commit.)
      await compose(page, fixture.engine === 'webkit' ? [] : ['k', 'か', 'かな'], 'かな');
      await waitForGame(page, (game, at) => game.fields[at].shown.text === 'かな', username);
      assert.equal(await shown(page, password), '');

      await assertMisspeltNameThrows(page);
      assert.deepEqual(page.pageErrors, []);
    });

test('Phaser sign-in form: keys typed with no soft keyboard show a hardware keyboard', async () => {
  const page = await openExample(fixture, 'phaser');
  await tapField(page, username);
  await page.keyboard.type('a');
  await waitForGame(page, (game) => game.status.text === 'Hardware keyboard: attached');
});
