// What a screen reader reads of the bridge in Chromium: the focused hidden input's role, name,
// value and place in the accessibility tree, and the game's announcements in the live region.
'use strict';

const assert = require('node:assert/strict');
const {test, useBrowser} = require('./support/fixture');
const {KeyboardType, CharacterValidation, LineType, AutofillType} = require('./support/codes');
const {openEnginePage, focusField} = require('./support/engine');
const {focusedNode, liveRegions, textBoxCount} = require('./support/accessibility');

// The tree is read through CDP; screen-reader.test.js reads the other engines through AT-SPI.
const fixture = useBrowser({
  notIn: {
    firefox: 'the accessibility tree is read through CDP',
    webkit: 'the accessibility tree is read through CDP',
  },
});

// The phone's device pixels per CSS pixel: the engine's rectangles are in device pixels.
const scale = 3;

// Each field on a page of its own: its configuration, its text, the rectangle the engine draws
// it in (CSS pixels on the canvas, which lies at the page's corner), and what the tree shows.
const fields = [
  {
    config: {
      label: 'E-mail address',
      placeholder: 'name@example.com',
      keyboardType: KeyboardType.emailAddress,
    },
    text: 'ada@example.com',
    rect: {x: 20, y: 100, width: 300, height: 40},
    reads: {role: 'textbox', name: 'E-mail address', value: 'ada@example.com', multiline: false},
  },
  {
    config: {label: 'Notes', lineType: LineType.multiLineNewline},
    text: 'one\ntwo',
    rect: {x: 10, y: 200, width: 360, height: 120},
    reads: {role: 'textbox', name: 'Notes', value: 'one\ntwo', multiline: true},
  },
  {
    config: {label: 'User name', autofillType: AutofillType.username},
    text: 'ada',
    rect: null,
    reads: {role: 'textbox', name: 'User name', value: 'ada', multiline: false},
    loginForm: true,
  },
  {
    config:
        {
          label: 'Password',
          placeholder: 'At least 8 characters',
          autofillType: AutofillType.password,
          secure: true,
        },
    text: 'hunter22',
    rect: {x: 20, y: 160, width: 300, height: 40},
    reads: {role: 'textbox', name: 'Password', multiline: false},
    secure: true,
    loginForm: true,
  },
  {
    config: {keyboardType: KeyboardType.numberPad},
    text: '42',
    rect: null,
    reads: {role: 'textbox', name: '', value: '42', multiline: false},
  },
];

function near(actual, expected, what) {
  for (const key of ['x', 'y', 'width', 'height']) {
    assert.ok(Math.abs(actual[key] - expected[key]) <= 1,
              `${what}: ${key} ${actual[key]} is not ${expected[key]}`);
  }
}

test('the focused field reads with its kind, label, text and hint, where it is drawn', async () => {
  for (const field of fields) {
    const what = JSON.stringify(field.config);
    const page = await openEnginePage(fixture);
    if (field.rect) {
      const {x, y, width, height} = field.rect;
      await page.evaluate(
          (rect) => engine.setFieldRect(...rect), [x, y, width, height].map((v) => v * scale));
    }
    await focusField(page, field.config, {text: field.text});
    const node = await focusedNode(page);
    assert.ok(node, `${what}: a focused node`);
    assert.equal(node.role, field.reads.role, what);
    assert.equal(node.name, field.reads.name, what);
    assert.equal(node.multiline, field.reads.multiline, what);
    if (field.secure) {
      // What a password field shows: one mask character (a bullet) per character, never the text.
      assert.ok(node.value === undefined || /^•*$/.test(node.value), `${what}: ${node.value}`);
    } else {
      assert.equal(node.value, field.reads.value, what);
    }
    assert.equal(node.placeholder, field.config.placeholder, `${what}: the hint`);
    if (field.rect) {
      near(node.bounds, field.rect, what);
      // Over the game's field the element is opaque, so its hint must be as invisible as its text.
      const hint = await page.evaluate(
          () => getComputedStyle(document.activeElement, '::placeholder').color);
      assert.equal(hint, 'rgba(0, 0, 0, 0)', what);
    } else {
      const viewport = await page.evaluate(
          () => ({width: visualViewport.width, height: visualViewport.height}));
      const {x, y, width, height} = node.bounds;
      assert.ok(x >= 0 && y >= 0 && width > 0 && height > 0,
                `${what}: ${JSON.stringify(node.bounds)}`);
      assert.ok(x + width <= viewport.width && y + height <= viewport.height,
                `${what}: ${JSON.stringify(node.bounds)} lies outside ${JSON.stringify(viewport)}`);
    }
    // The bridge's other inputs are not there to be found: only the field being edited is.
    assert.equal(await textBoxCount(page), 1, what);
    const inLoginForm = await page.evaluate(
        () => document.activeElement.closest('form[data-nkb-login]') !== null);
    assert.equal(inLoginForm, field.loginForm === true, `${what}: in the login form`);
    assert.deepEqual(page.pageErrors, []);
    await page.close();
  }
});

test('a field shown after a named one has none of its name or hint', async () => {
  const page = await openEnginePage(fixture);
  await focusField(page, {label: 'E-mail address', placeholder: 'name@example.com'}, {text: 'a'});
  assert.equal((await focusedNode(page)).name, 'E-mail address');
  await page.evaluate(
      (configuration) => engine.show('42', 2, 2, configuration),
      {characterValidation: CharacterValidation.integer});
  await page.waitForFunction(() => document.activeElement.value === '42');
  const node = await focusedNode(page);
  assert.equal(node.name, '');
  assert.equal(node.placeholder, undefined);
  await page.close();
});

test('an announcement is read once in a polite live region that takes no focus', async () => {
  const page = await openEnginePage(fixture);
  await focusField(page, {label: 'User name', autofillType: AutofillType.username}, {text: 'ada'});
  await page.evaluate(() => engine.announce('Signed in'));
  const region = '[aria-live="polite"]';
  await page.waitForFunction(
      (region) => document.querySelector(region).textContent !== '', {}, region);

  const regions = await liveRegions(page);
  assert.equal(regions.length, 1);
  assert.equal(regions[0].live, 'polite');
  assert.deepEqual(regions[0].texts, ['Signed in']);
  assert.equal(regions[0].focusable, false);
  // The focus stays on the field, and the region takes no room nor the pointer.
  assert.equal((await focusedNode(page)).name, 'User name');
  const box = await page.$eval(region, (element) => {
    const style = getComputedStyle(element);
    const rect = element.getBoundingClientRect();
    return {
      position: style.position,
      pointerEvents: style.pointerEvents,
      width: rect.width,
      height: rect.height,
    };
  });
  assert.deepEqual(box, {position: 'fixed', pointerEvents: 'none', width: 1, height: 1});

  // Once read, the message goes: the region is empty again, in the page and in the tree.
  await page.waitForFunction((region) => document.querySelector(region).childNodes.length === 0,
                             {timeout: 10000}, region);
  assert.deepEqual((await liveRegions(page)).map((found) => found.texts), [[]]);
  assert.deepEqual(page.pageErrors, []);
  await page.close();
});
