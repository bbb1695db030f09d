// The example games (examples/, built into build/web/examples/) as a phone's user meets them.
// What the game knows is read from the object it exposes (window.nkbExample): its text objects,
// its focus, the form's lift, its flashes; never from the canvas's pixels.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {screenshotName} = require('./browser');

const artifacts = path.resolve(__dirname, '..', '..', '..', 'build', 'web', 'artifacts');

async function openExample(fixture, name) {
  const page = await fixture.open(`/build/web/examples/${name}/index.html`);
  await page.waitForFunction(() => window.nkbExample && window.nkbExample.bridge !== null);
  return page;
}

// The field's rectangle on the page (CSS pixels): the canvas's place plus the game's rectangle.
function fieldOnPage(page, index) {
  return page.evaluate((index) => {
    const example = window.nkbExample;
    const canvas = example.canvas;
    const box = canvas.getBoundingClientRect();
    const rect = example.fieldRectOnCanvas(index);
    return {x: box.left + rect.x, y: box.top + rect.y, width: rect.width, height: rect.height};
  }, index);
}

async function tapField(page, index) {
  const rect = await fieldOnPage(page, index);
  await page.touchscreen.tap(rect.x + rect.width / 2, rect.y + rect.height / 2);
  await page.waitForFunction(
      (index) => window.nkbExample.focused === index && document.activeElement &&
          document.activeElement.dataset.nkbInput,
      {}, index);
}

// Waits until `check(example, ...args)` holds in the page.
function waitForGame(page, check, ...args) {
  return page.waitForFunction(`(${check})(window.nkbExample, ...${JSON.stringify(args)})`);
}

// The hidden input lies within the field's rectangle.
async function assertInputOverField(page, index) {
  const [input, field] = await Promise.all([
    page.evaluate(() => {
      const box = document.activeElement.getBoundingClientRect();
      return {x: box.left, y: box.top, width: box.width, height: box.height};
    }),
    fieldOnPage(page, index),
  ]);
  const inside = input.x >= field.x - 0.5 && input.y >= field.y - 0.5 &&
      input.x + input.width <= field.x + field.width + 0.5 &&
      input.y + input.height <= field.y + field.height + 0.5;
  assert.ok(inside, `input ${JSON.stringify(input)} within field ${JSON.stringify(field)}`);
}

// A misspelt configuration name throws a TypeError that names the key, at once.
async function assertMisspeltNameThrows(page) {
  const message = await page.evaluate(() => {
    try {
      window.nkbExample.bridge.show({config: {characterValidation: 'EmailAdress'}});
      return null;
    } catch (error) {
      return `${error.name}: ${error.message}`;
    }
  });
  assert.match(message, /^TypeError: .*config\.characterValidation.*'emailAddress'/);
}

async function screenshot(page, name) {
  await page.evaluate(() => new Promise((drawn) => requestAnimationFrame(() => setTimeout(drawn))));
  fs.mkdirSync(artifacts, {recursive: true});
  await page.screenshot({path: path.join(artifacts, screenshotName(page, name))});
}

module.exports = {
  assertInputOverField,
  assertMisspeltNameThrows,
  openExample,
  screenshot,
  tapField,
  waitForGame,
};
