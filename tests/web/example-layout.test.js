// The example games at a phone's sizes in both orientations and a tablet's: each follows the page
// as it is resized and rotated, and lays out its form so that everything it draws (fields, labels,
// buttons, status line) lies inside the canvas and nothing overlaps. The screenshots of each size
// go to build/web/artifacts/.
'use strict';

const assert = require('node:assert/strict');
const {test} = require('node:test');
const {phone} = require('./support/browser');
const {useBrowser} = require('./support/fixture');
const {lowerKeyboard, raiseKeyboard} = require('./support/engine');
const {assertInputOverField, openExample, screenshot, tapField, waitForGame} = require('./support/examples');

const fixture = useBrowser();
const sizes = [[320, 568], [844, 390], [1024, 768], [768, 1024]];

// The phone's own screen (its pixel ratio stays) at another size.
function resize(page, width, height) {
  return page.setViewport({...phone, width, height});
}

// Waits until the game's canvas has followed the page to `width` x `height` (the game lays
// itself out in the same call that resizes the canvas).
async function resized(page, width, height) {
  await resize(page, width, height);
  await page.waitForFunction((width, height) => {
    const box = window.nkbExample.canvas.getBoundingClientRect();
    return box.width === width && box.height === height;
  }, {}, width, height);
}

function overlap(a, b) {
  const width = Math.min(a.x + a.width, b.x + b.width) - Math.max(a.x, b.x);
  const height = Math.min(a.y + a.height, b.y + b.height) - Math.max(a.y, b.y);
  return width > 0 && height > 0;
}

async function assertLaidOut(page, width, height) {
  const drawn = await page.evaluate(() => window.nkbExample.drawnRects());
  const where = `at ${width}x${height}`;
  for (const [name, r] of Object.entries(drawn)) {
    assert.ok(r.width > 0 && r.height > 0, `${name} is drawn ${where}`);
    assert.ok(
        r.x >= 0 && r.y >= 0 && r.x + r.width <= width + 0.5 && r.y + r.height <= height + 0.5,
        `${name} ${JSON.stringify(r)} inside the canvas ${where}`);
  }
  const names = Object.keys(drawn);
  for (const [at, first] of names.entries()) {
    for (const second of names.slice(at + 1)) {
      assert.ok(
          !overlap(drawn[first], drawn[second]),
          `${first} ${JSON.stringify(drawn[first])} apart from ${second} ` +
              `${JSON.stringify(drawn[second])} ${where}`);
    }
  }
}

async function type(page, text) {
  const session = await page.createCDPSession();
  await session.send('Input.insertText', {text});
  await session.detach();
}

// Return moves on to the field at `index` (the keyboard hides the fields below it from taps),
// once the hidden input for it lies over it.
async function next(page, index) {
  await page.keyboard.press('Enter');
  await page.waitForFunction((at) => {
    const game = window.nkbExample;
    const input = document.activeElement;
    return game.focused === at && input.dataset.nkbInput &&
        Math.abs(input.getBoundingClientRect().top - game.fieldRectOnCanvas(at).y) < 1;
  }, {}, index);
}

// Fills the form the way a user does on a phone, leaves it, and checks the form at
// each size; then rotates while a field is edited: the hidden input follows the field.
async function checkSizes(page, name, fill) {
  await tapField(page, 0);
  await raiseKeyboard(page);
  await waitForGame(page, (game) => game.bridge.keyboardHeight > 0);
  await fill();
  // The game leaves its fields: the keyboard goes down.
  await page.evaluate(() => window.nkbExample.bridge.hide());
  await lowerKeyboard(page);
  await waitForGame(page, (game) => game.focused === -1);
  for (const [width, height] of sizes) {
    await resized(page, width, height);
    await assertLaidOut(page, width, height);
    await screenshot(page, `example-${name}-${width}x${height}.png`);
  }
  await resized(page, 390, 844);
  await tapField(page, 0);
  await resized(page, 844, 390);
  await assertInputOverField(page, 0);
  assert.deepEqual(page.pageErrors, []);
}

test('Phaser sign-in form: fits every size, follows resizes and rotation', async () => {
  const page = await openExample(fixture, 'phaser');
  await checkSizes(page, 'phaser', async () => {
    await type(page, 'player1');
    await next(page, 1);
    await type(page, 'secret');
    await next(page, 2);
    await type(page, 'ann@example.com');
    await waitForGame(page, (game) => game.fields[2].text === 'ann@example.com');
  });
});

test('PixiJS chat box: fits every size, follows resizes and rotation', async () => {
  const page = await openExample(fixture, 'pixi');
  await checkSizes(page, 'pixi', async () => {
    await type(page, 'Ann');
    await next(page, 1);
    await type(page, 'Hello 👋🎉 see you at 8 ☕');
    await waitForGame(page, (game) => game.fields[1].text.endsWith('☕'));
    await page.evaluate(() => window.nkbExample.send());
    await waitForGame(page, (game) => game.messages.length === 1 && game.fields[1].text === '');
  });
});
