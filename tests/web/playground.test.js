// The web playground (build/web/playground/) as a new user meets it: the demo engine's form on the
// real bridge, driven by taps, typing and Tab. What the engine knows is read back from the state
// the page exposes (`playground.state()`), never from the canvas's pixels.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {test} = require('node:test');
const {useBrowser} = require('./support/fixture');
const {raiseKeyboard} = require('./support/engine');

const fixture = useBrowser();
const artifacts = path.resolve(__dirname, '..', '..', 'build', 'web', 'artifacts');

async function openPlayground(viewport) {
  const page = await fixture.open('/build/web/playground/index.html');
  if (viewport) await page.setViewport(viewport);
  await page.waitForFunction(() => playground.ready);
  return page;
}

function state(page) { return page.evaluate(() => playground.state()); }

function indexOf(current, name) { return current.fields.findIndex((field) => field.name === name); }

// Waits until the engine's state passes `check` (a function of the state, run in the page).
function waitForState(page, check, ...args) {
  return page.waitForFunction(`(${check})(playground.state(), ...${JSON.stringify(args)})`);
}

function middle(rect) { return {x: rect.x + rect.width / 2, y: rect.y + rect.height / 2}; }

async function tap(page, rect) {
  const {x, y} = middle(rect);
  await page.touchscreen.tap(x, y);
}

// Waits until the bridge has brought the keyboard up for field `name`: the engine edits it.
function waitForEditing(page, name) {
  return waitForState(
      page, (s, name) => s.editing !== null && s.fields[s.editing].name === name, name);
}

// What the canvas shows once the frames that are due have been drawn.
async function screenshot(page, name) {
  await page.evaluate(() => new Promise((drawn) => requestAnimationFrame(() => setTimeout(drawn))));
  fs.mkdirSync(artifacts, {recursive: true});
  await page.screenshot({path: path.join(artifacts, name)});
}

test('on a phone: tap the e-mail field, type, Tab to the next field, Detach', async () => {
  const page = await openPlayground();
  await tap(page, await page.evaluate(() => playground.fieldRect('email')));
  await page.waitForFunction(
      () => document.activeElement && document.activeElement.dataset.nkbInput);
  await raiseKeyboard(page);
  await waitForEditing(page, 'email');

  await page.keyboard.type('a@b@c');
  await waitForState(page, (s) => s.fields[s.editing].text === 'a@bc');
  const typed = await state(page);
  const email = typed.fields[indexOf(typed, 'email')];
  assert.deepEqual([email.selectionStart, email.selectionEnd], [4, 4]);
  // The keyboard as the callbacks told the engine: 300 CSS pixels at the phone's scale of 3.
  assert.equal(typed.keyboardShown, true);
  assert.equal(typed.keyboardHeightPixels, 900);
  assert.equal(typed.hardwareKeyboard, false);
  const listed = typed.callbacks.map((record) => record.callback);
  assert.ok(listed.includes('onKeyboardShow'), listed.join(' '));
  assert.ok(listed.includes('onKeyboardHeightChanged'), listed.join(' '));
  const lastUpdate = typed.callbacks.filter((r) => r.callback === 'onTextEditUpdate').pop();
  assert.deepEqual(
      [lastUpdate.text, lastUpdate.selectionStart, lastUpdate.selectionEnd], ['a@bc', 4, 4]);
  // The page shows the callbacks in words: the second @ was refused by the field's validation.
  assert.ok(
      typed.callbackLines.some((line) => / onEditRefused reason=validation$/.test(line)),
      typed.callbackLines.join('\n'));
  await screenshot(page, 'playground-keyboard.png');

  // Tab and Shift-Tab move the engine's focus; the hidden input keeps the browser's.
  await page.keyboard.press('Tab');
  await waitForEditing(page, 'server');
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  await waitForEditing(page, 'email');
  assert.ok(await page.evaluate(() => document.activeElement.dataset.nkbInput !== undefined));
  assert.equal((await state(page)).fields[indexOf(typed, 'email')].text, 'a@bc');

  await tap(page, await page.evaluate(() => playground.buttonRect('detach')));
  await waitForState(page, (s) => s.callbacks.some((r) => r.callback === 'onKeyboardHide'));
  const detached = await state(page);
  assert.equal(detached.focused, null);
  assert.equal(detached.editing, null);
  assert.equal(detached.keyboardShown, false);
  assert.deepEqual(page.pageErrors, []);
});

test(
    'on a desktop: no soft keyboard, a hardware keyboard, credentials saved for the host',
    async () => {
      const page = await openPlayground({width: 1280, height: 800});
      for (const [name, text] of [['username', 'player1'], ['password', 's3cret']]) {
        await page.mouse.click(...Object.values(
            middle(await page.evaluate((name) => playground.fieldRect(name), name))));
        // No keyboard ever comes up: the bridge moves on by itself, then relays the typing.
        await waitForEditing(page, name);
        await page.keyboard.type(text);
        await waitForState(page, (s, name, length) => {
          const field = s.fields.find((f) => f.name === name);
          return field.text.length === length;
        }, name, text.length);
      }
      const typed = await state(page);
      assert.equal(typed.fields[indexOf(typed, 'username')].text, 'player1');
      assert.equal(typed.fields[indexOf(typed, 'password')].text, '••••••');
      assert.equal(typed.hardwareKeyboard, true);
      assert.equal(typed.keyboardShown, true);
      assert.equal(typed.keyboardHeightPixels, 0);

      await page.mouse.click(
          ...Object.values(middle(await page.evaluate(() => playground.buttonRect('save')))));
      await page.waitForFunction(() => playground.log.includes('Saved credentials successfully'));
      assert.ok(await page.evaluate(
          () => document.activeElement && document.activeElement.dataset.nkbInput !== undefined));
      assert.deepEqual(page.pageErrors, []);
    });

test('on a desktop, the first key typed shows the hardware keyboard', async () => {
  const page = await openPlayground({width: 1280, height: 800});
  await page.mouse.click(
      ...Object.values(middle(await page.evaluate(() => playground.fieldRect('email')))));
  await page.waitForFunction(
      () => document.activeElement && document.activeElement.dataset.nkbInput);
  await page.keyboard.type('a');
  await waitForState(page, (s) => s.editing !== null && s.fields[s.editing].text === 'a');
  // The key told the bridge of the keyboard it came from, which told the engine at once, before
  // the key's text: the label reads "attached" from the first key on.
  const typed = await state(page);
  assert.equal(typed.hardwareKeyboard, true);
  const order = typed.callbacks.map((record) => record.callback)
                    .filter((name) => name === 'onHardwareKeyboardChanged' ||
                                name === 'onTextEditUpdate');
  assert.deepEqual(order.slice(0, 2), ['onHardwareKeyboardChanged', 'onTextEditUpdate']);
  assert.deepEqual(page.pageErrors, []);
});
