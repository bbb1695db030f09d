// The PixiJS example (examples/pixi: a chat box) on the installed npm package, as a phone's user
// meets it.
'use strict';

const assert = require('node:assert/strict');
const {test} = require('node:test');
const {useBrowser} = require('./support/fixture');
const {raiseKeyboard} = require('./support/engine');
const {
  assertInputOverField,
  assertMisspeltNameThrows,
  openExample,
  screenshot,
  tapField,
  waitForGame,
} = require('./support/examples');

const fixture = useBrowser();
const [name, message] = [0, 1];

test(
    'PixiJS chat box: a validated name, Next, composition underlined, the limit, send',
    async () => {
      const page = await openExample(fixture, 'pixi');
      await tapField(page, name);
      await raiseKeyboard(page);
      await waitForGame(page, (game) => game.bridge.keyboardHeight === 900);
      await assertInputOverField(page, name);

      // The name field capitalises each word, which is no refusal: the field does not flash.
      await page.keyboard.type('ann');
      await waitForGame(page, (game, at) => game.fields[at].shown.text === 'Ann', name);
      assert.equal(await page.evaluate(() => window.nkbExample.flashes), 0, 'no flash');
      // It keeps single spaces: the second is refused, and the field flashes.
      await page.keyboard.type('  lee');
      await waitForGame(page, (game, at) => game.fields[at].shown.text === 'Ann Lee', name);
      assert.ok(await page.evaluate(() => window.nkbExample.flashes) > 0, 'the field flashed');

      // Return is Next: the message field, which the keyboard would cover, rises above it.
      await page.keyboard.press('Enter');
      await waitForGame(page, (game, at) => game.focused === at, message);
      await waitForGame(page, (game) => game.lift > 0);
      await page.waitForFunction(() => {
        const rect = window.nkbExample.fieldRectOnCanvas(1);
        return Math.abs(document.activeElement.getBoundingClientRect().top - rect.y) < 1;
      });
      await assertInputOverField(page, message);

      // A composition is drawn underlined while it runs, and committed as typed text.
      const session = await page.createCDPSession();
      for (const step of ['に', 'にほ']) {
        await session.send(
            'Input.imeSetComposition',
            {text: step, selectionStart: step.length, selectionEnd: step.length});
      }
      await waitForGame(
          page,
          (game, at) =>
              game.fields[at].composition !== null && game.fields[at].shown.text === 'にほ',
          message);
      await screenshot(page, 'example-pixi-keyboard.png');
      await session.send('Input.insertText', {text: '日本'});
      await waitForGame(
          page,
          (game, at) =>
              game.fields[at].composition === null && game.fields[at].shown.text === '日本',
          message);

      // Return inserts a line break; emojis stay.
      await page.keyboard.press('Enter');
      await session.send('Input.insertText', {text: 'hi 👋'});
      await waitForGame(page, (game, at) => game.fields[at].shown.text === '日本\nhi 👋', message);

      // The box keeps 200 code units (the bridge keeps no limit where emojis are allowed).
      const flashes = await page.evaluate(() => window.nkbExample.flashes);
      await session.send('Input.insertText', {text: 'x'.repeat(250)});
      await waitForGame(
          page, (game, at, before) => game.fields[at].text.length === 200 && game.flashes > before,
          message, flashes);
      await session.detach();

      // The send button posts the message and empties the field.
      const button = await page.evaluate(() => {
        const box = window.nkbExample.canvas.getBoundingClientRect();
        const rect = window.nkbExample.sendButtonOnCanvas();
        return {x: box.left + rect.x + rect.width / 2, y: box.top + rect.y + rect.height / 2};
      });
      await page.touchscreen.tap(button.x, button.y);
      await waitForGame(
          page, (game, at) => game.messages.length === 1 && game.fields[at].shown.text === '',
          message);
      assert.match(
          await page.evaluate(() => window.nkbExample.messages[0]), /^Ann Lee: 日本\nhi/);

      await assertMisspeltNameThrows(page);
      assert.deepEqual(page.pageErrors, []);
    });
