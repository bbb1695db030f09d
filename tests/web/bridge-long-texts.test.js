// Long texts through the bridge in the page: the validation and conversion loops work on blocks
// of code units (WebAssembly SIMD in this build), so a text of many blocks, with rejects in every
// block and at every position within one, must come out as the rules say.
'use strict';

const assert = require('node:assert/strict');
const {test, useBrowser} = require('./support/fixture');
const {CharacterValidation} = require('./support/codes');
const {openEnginePage, focusField} = require('./support/engine');
const {shownInput, engineTextBecomes} = require('./support/typing');

const fixture = useBrowser();

// 37 repetitions: 7-unit and 5-unit pieces straddle every block boundary somewhere.
const times = 37;

test('a long text is filtered whole after one key, as on the phone', async (t) => {
  const cases = [
    // [mode, configuration, text the engine shows, key typed, text the engine must hear]
    [
      'None keeps everything, non-ASCII included', {characterValidation: CharacterValidation.none},
      'a\u00e9\u4e2d\u{1F600}-1 '.repeat(times), 'z',
      'a\u00e9\u4e2d\u{1F600}-1 '.repeat(times) + 'z'
    ],
    [
      'Integer keeps the digits', {characterValidation: CharacterValidation.integer},
      '1a2b3\u0663'.repeat(times), '5',
      '123'.repeat(times) + '5'
    ],
    [
      'Alphanumeric keeps ASCII letters and digits',
      {characterValidation: CharacterValidation.alphanumeric},
      'ab-\u00e912 CD!'.repeat(times), 'x', 'ab12CD'.repeat(times) + 'x'
    ],
    [
      'EmailAddress keeps the first at sign',
      {characterValidation: CharacterValidation.emailAddress},
      'ab@cd'.repeat(times), 'x',
      'ab@cd' +
          'abcd'.repeat(times - 1) + 'x'
    ],
    [
      'Decimal keeps the first separator', {characterValidation: CharacterValidation.decimal},
      '12.34'.repeat(times), '5',
      '12.34' +
          '1234'.repeat(times - 1) + '5'
    ],
    [
      'DecimalPoint turns the first comma into a full stop',
      {characterValidation: CharacterValidation.decimalPoint},
      '12,34'.repeat(times), '5',
      '12.34' +
          '1234'.repeat(times - 1) + '5'
    ],
  ];
  for (const [mode, configuration, shown, key, expected] of cases) {
    await t.test(mode, async () => {
      const page = await openEnginePage(fixture);
      await focusField(page, {emojisAllowed: true, ...configuration}, {text: shown});
      await page.keyboard.type(key);
      const caret = expected.length;
      assert.deepEqual(
          await engineTextBecomes(page, expected), {text: expected, start: caret, end: caret});
      assert.deepEqual(
          await shownInput(page), {tag: 'INPUT', text: expected, start: caret, end: caret});
    });
  }
});
