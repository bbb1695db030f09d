// What the engine sends that the phone copes with, sent to the real bridge in a page: unusable
// configurations, texts that are not UTF-8, selections outside the text. The page must come out
// as the phone does.
'use strict';

const assert = require('node:assert/strict');
const {test, useBrowser} = require('./support/fixture');
const {KeyboardType, ReturnKeyType} = require('./support/codes');
const {openEnginePage, focusField} = require('./support/engine');
const {shownInput, engineTextBecomes, sendRaw, utf8} = require('./support/typing');

const fixture = useBrowser();

// The attributes that the configuration's settings become.
function traitAttributes(page) {
  return page.evaluate(() => {
    const element = document.activeElement;
    const attributes = {};
    for (const name of ['inputmode', 'enterkeyhint', 'autocorrect', 'spellcheck']) {
      attributes[name] = element.getAttribute(name);
    }
    return attributes;
  });
}

test('an unusable configuration shows the field with every setting at its default', async (t) => {
  const configurations = [
    {name: 'none', bytes: null},
    {name: 'empty', bytes: []},
    {name: 'cut short', bytes: utf8('{')},
    {name: 'an array', bytes: utf8('[1]')},
    {name: 'null', bytes: utf8('null')},
    {name: 'a setting of the wrong type', bytes: utf8('{"keyboardType":"x"}')},
    {name: 'not UTF-8', bytes: [0xff]},
  ];
  for (const {name, bytes} of configurations) {
    await t.test(name, async () => {
      const page = await openEnginePage(fixture);
      await focusField(
          page,
          {
            keyboardType: KeyboardType.numberPad,
            autocorrection: true,
            returnKeyType: ReturnKeyType.go,
          },
          {text: '12'});
      assert.deepEqual(
          await traitAttributes(page),
          {inputmode: 'numeric', enterkeyhint: 'go', autocorrect: 'on', spellcheck: 'true'});

      await sendRaw(
          page, 'show', {textBytes: utf8('12'), start: 2, end: 2, configurationBytes: bytes});
      // The defaults: the default keyboard, no autocorrection, the Done key.
      await page.waitForFunction(
          () => document.activeElement.getAttribute('enterkeyhint') === 'done', {timeout: 5000});
      assert.deepEqual(
          await traitAttributes(page),
          {inputmode: 'text', enterkeyhint: 'done', autocorrect: 'off', spellcheck: 'false'});
      assert.deepEqual(await shownInput(page), {tag: 'INPUT', text: '12', start: 2, end: 2});
    });
  }
});

test('bytes from the engine that are not UTF-8 show as replacement characters', async (t) => {
  const cases = [
    {name: 'a stray byte', bytes: [0x61, 0xff, 0x62], text: 'a\uFFFDb'},
    {name: 'a sequence cut short', bytes: [0xe2, 0x82], text: '\uFFFD'},
    {
      name: 'an encoded lone surrogate',
      bytes: [0xed, 0xa0, 0x80, 0x78],
      text: '\uFFFD\uFFFD\uFFFDx'
    },
  ];
  for (const {name, bytes, text} of cases) {
    await t.test(name, async () => {
      const page = await openEnginePage(fixture);
      await focusField(page, {});
      await sendRaw(page, 'show', {textBytes: bytes, configurationBytes: utf8('{}')});
      await page.waitForFunction((text) => document.activeElement.value === text, {}, text);
      await sendRaw(page, 'update', {textBytes: [...utf8('x'), ...bytes]});
      await page.waitForFunction((text) => document.activeElement.value === `x${text}`, {}, text);
      // Typing goes on over the replaced text, and the engine hears it as the page shows it.
      await page.evaluate(() => document.activeElement.setSelectionRange(0, 0));
      await page.keyboard.type('z');
      const typed = `zx${text}`;
      assert.deepEqual(await engineTextBecomes(page, typed), {text: typed, start: 1, end: 1});
      assert.deepEqual(await shownInput(page), {tag: 'INPUT', text: typed, start: 1, end: 1});
    });
  }
});

test(
    'a lone surrogate that the page holds reaches the engine as a replacement character',
    async () => {
      const page = await openEnginePage(fixture);
      await focusField(page, {}, {text: 'ab'});
      // An edit that the browser makes itself (as autocorrection or autofill does) leaves half a
      // pair.
      await page.evaluate(() => {
        const element = document.activeElement;
        element.value = 'ab\uD83D';
        element.dispatchEvent(new InputEvent('input', {inputType: 'insertReplacementText'}));
      });
      assert.deepEqual(
          await engineTextBecomes(page, 'ab\uFFFD'), {text: 'ab\uFFFD', start: 3, end: 3});
    });

test('selections outside the text leave the text whole', async (t) => {
  const selections = [[-5, 2], [1, 99], [3, 1], [-2147483648, 2147483647]];
  for (const [start, end] of selections) {
    await t.test(`${start}..${end}`, async () => {
      const page = await openEnginePage(fixture);
      await focusField(page, {}, {text: 'abc', start, end});
      assert.equal((await shownInput(page)).text, 'abc');
      await page.evaluate((start, end) => engine.update('abcd', start, end), start, end);
      await page.waitForFunction(() => document.activeElement.value === 'abcd');
      const shown = await shownInput(page);
      assert.ok(
          0 <= shown.start && shown.start <= shown.end && shown.end <= 4, JSON.stringify(shown));

      // The next key replaces what the page shows selected, and the engine hears the same.
      await page.keyboard.type('e');
      const typed = `abcd`.slice(0, shown.start) + 'e' +
          'abcd'.slice(shown.end);
      const caret = shown.start + 1;
      assert.deepEqual(
          await engineTextBecomes(page, typed), {text: typed, start: caret, end: caret});
      assert.deepEqual(
          await shownInput(page), {tag: 'INPUT', text: typed, start: caret, end: caret});
    });
  }
});
