// Typing through the real browser into the real bridge: each field's rules, the Return and delete
// keys, selections both ways and the engine's own text updates. The engine must hear what the
// simulated phone reports for the same keys, and the page must show what the engine heard.
'use strict';

const assert = require('node:assert/strict');
const {test, useBrowser} = require('./support/fixture');
const {
  KeyboardType,
  CharacterValidation,
  LineType,
  AutocapitalizationType,
  ConditionOperator,
  CharacterAction,
  RefusedReason,
} = require('./support/codes');
const {openEnginePage, focusField, heard, waitForCallbacks} = require('./support/engine');
const {shownInput, engineTextBecomes, refusals, callbackNames, collectLog} =
    require('./support/typing');

const fixture = useBrowser();

// The demo's licence plate: letters upper-cased, digits kept, one dash at most, the rest dropped.
const plateRules = JSON.stringify({
  rules: [
    {
      conditions: [{
        conditionOperator: ConditionOperator.characterInRangeInclusive,
        conditionIntValue1: 97,
        conditionIntValue2: 122,
      }],
      action: CharacterAction.toUpperCase
    },
    {
      conditions: [{
        conditionOperator: ConditionOperator.characterInRangeInclusive,
        conditionIntValue1: 65,
        conditionIntValue2: 90,
      }],
      action: CharacterAction.allow
    },
    {
      conditions: [{
        conditionOperator: ConditionOperator.characterInRangeInclusive,
        conditionIntValue1: 48,
        conditionIntValue2: 57,
      }],
      action: CharacterAction.allow
    },
    {
      conditions: [
        {conditionOperator: ConditionOperator.characterEqual, conditionIntValue1: 45},
        {conditionOperator: ConditionOperator.occurrencesLess, conditionIntValue2: 1}
      ],
      action: CharacterAction.allow
    },
  ],
  otherCharacterAction: CharacterAction.block,
});

// Types `typed` into a fresh field of `configuration`; the engine's last text must be `text` with
// the caret after it, the input must show the same, and the edits that lost something typed
// must each be reported with their reason (a character re-cased or replaced is no refusal).
async function typeInto(configuration, typed, text, refused) {
  const page = await openEnginePage(fixture);
  await focusField(page, configuration);
  await page.keyboard.type(typed);
  const caret = text.length;
  assert.deepEqual(await engineTextBecomes(page, text), {text, start: caret, end: caret});
  assert.deepEqual(await shownInput(page), {tag: 'INPUT', text, start: caret, end: caret});
  assert.deepEqual(await refusals(page), refused);
  return page;
}

test('each validation mode judges what is typed, and the page shows its verdict', async (t) => {
  const cases = [
    {
      mode: 'Integer: a letter is dropped',
      configuration: {
        characterValidation: CharacterValidation.integer,
        characterLimit: 3,
        keyboardType: KeyboardType.numberPad,
      },
      typed: '4x27',
      text: '427',
      refused: [RefusedReason.validation],
    },
    {
      mode: 'Decimal: one separator',
      configuration:
          {characterValidation: CharacterValidation.decimal, keyboardType: KeyboardType.decimalPad},
      typed: '12,5.0',
      text: '12,50',
      refused: [RefusedReason.validation],
    },
    {
      mode: 'DecimalPoint: a comma becomes a point, a second is dropped',
      configuration: {characterValidation: CharacterValidation.decimalPoint},
      typed: '1,5,2',
      text: '1.52',
      refused: [RefusedReason.validation],
    },
    {
      mode: 'Alphanumeric: no dash nor space',
      configuration: {characterValidation: CharacterValidation.alphanumeric},
      typed: 'a-b c1',
      text: 'abc1',
      refused: [RefusedReason.validation, RefusedReason.validation],
    },
    {
      mode: 'Name: words re-cased, digits dropped',
      configuration: {
        characterValidation: CharacterValidation.name,
        autocapitalizationType: AutocapitalizationType.words,
      },
      typed: 'ann o\'neil 2nd',
      text: 'Ann O\'neil Nd',
      refused: [RefusedReason.validation],
    },
    {
      mode: 'EmailAddress: a second at sign is dropped',
      configuration: {
        characterValidation: CharacterValidation.emailAddress,
        keyboardType: KeyboardType.emailAddress,
      },
      typed: 'a@b@c',
      text: 'a@bc',
      refused: [RefusedReason.validation],
    },
    {
      mode: 'IPAddress: at most three digits a group',
      configuration: {
        characterValidation: CharacterValidation.ipAddress,
        keyboardType: KeyboardType.numbersAndPunctuation,
      },
      typed: '10.0.300.2555',
      text: '10.0.300.255',
      refused: [RefusedReason.validation],
    },
    {
      mode: 'Sentence: each sentence starts upper-case',
      configuration: {characterValidation: CharacterValidation.sentence},
      typed: 'hi. yo',
      text: 'Hi. Yo',
      refused: [],
    },
    {
      mode: 'Custom: the licence plate rules',
      configuration:
          {
            characterValidation: CharacterValidation.custom,
            characterLimit: 10,
            characterValidatorJSON: plateRules,
          },
      typed: 'ab-12-cd!',
      text: 'AB-12CD',
      refused: [RefusedReason.validation, RefusedReason.validation],
    },
  ];
  for (const {mode, configuration, typed, text, refused} of cases) {
    await t.test(mode, () => typeInto(configuration, typed, text, refused));
  }
});

test('a letter typed inside an Integer field leaves the caret where it was', async () => {
  const page = await openEnginePage(fixture);
  await focusField(
      page, {characterValidation: CharacterValidation.integer}, {text: '12', start: 1});
  await page.keyboard.type('b');
  // The phone relays the unchanged text with the caret back at 1.
  await waitForCallbacks(page, 'onEditRefused');
  assert.deepEqual(await engineTextBecomes(page, '12'), {text: '12', start: 1, end: 1});
  assert.deepEqual(await shownInput(page), {tag: 'INPUT', text: '12', start: 1, end: 1});
});

test('the character limit and the emoji policy refuse edits', async (t) => {
  const grin = '\u{1F600}';
  const cases = [
    {
      name: 'past the limit',
      configuration: {characterLimit: 3},
      typed: 'abcd',
      text: 'abc',
      refused: [RefusedReason.limit]
    },
    {
      name: 'an emoji where none is allowed',
      configuration: {},
      typed: `a${grin}b`,
      text: 'ab',
      refused: [RefusedReason.emoji]
    },
    {
      name: 'allowed emojis lift the limit',
      configuration: {characterLimit: 3, emojisAllowed: true},
      typed: `a${grin}b${grin}`,
      text: `a${grin}b${grin}`,
      refused: [],
      // There the emoji key is a composition, whose commit the limit judges with the emoji in.
      notIn: {webkit: 'an emoji key is a composition in WebKitGTK'},
    },
  ];
  for (const {name, configuration, typed, text, refused, notIn = {}} of cases) {
    await t.test(
        name, {skip: notIn[fixture.engine]}, () => typeInto(configuration, typed, text, refused));
  }
});

test('an emoji reaches the engine whole, once, never as a replacement character', async () => {
  // Firefox types it as two edits, one half of its surrogate pair each.
  const grin = '\u{1F600}';
  const page = await openEnginePage(fixture);
  await focusField(page, {emojisAllowed: true});
  await page.keyboard.type(`x${grin}y`);
  await engineTextBecomes(page, `x${grin}y`);
  // Each text once in a row: WebKit's emoji key is a composition, heard marked, then committed.
  const heardTexts = (await heard(page, 'onTextEditUpdate'))
                         .map((call) => `${call.text} ${call.values[0]}`)
                         .filter((text, at, texts) => at === 0 || texts[at - 1] !== text);
  assert.deepEqual(heardTexts, ['x 1', `x${grin} 3`, `x${grin}y 4`]);
});

test('Enter is the Return key of the field\'s line type', async (t) => {
  const cases = [
    {name: 'single line: Done', configuration: {}, tag: 'INPUT', text: 'a', done: 1},
    // The phone labels the key Next but reports Done: the game moves on itself.
    {
      name: 'a field with a next one: Done',
      configuration: {hasNext: true},
      tag: 'INPUT',
      text: 'a',
      done: 1
    },
    {
      name: 'multi-line, Return submits: Done',
      configuration: {lineType: LineType.multiLineSubmit},
      tag: 'TEXTAREA',
      text: 'a',
      done: 1
    },
    {
      name: 'multi-line: a line feed',
      configuration: {lineType: LineType.multiLineNewline},
      tag: 'TEXTAREA',
      text: 'a\n',
      done: 0
    },
  ];
  for (const {name, configuration, tag, text, done} of cases) {
    await t.test(name, async () => {
      const page = await openEnginePage(fixture);
      await focusField(page, configuration, {text: 'a'});
      await page.keyboard.press('Enter');
      if (done)
        await waitForCallbacks(page, 'onKeyboardDone');
      else
        await engineTextBecomes(page, text);
      assert.deepEqual(await shownInput(page), {tag, text, start: text.length, end: text.length});
      assert.equal((await heard(page, 'onKeyboardDone')).length, done);
      assert.deepEqual(await heard(page, 'onKeyboardNext'), []);
    });
  }
});

test('Backspace deletes one character and is reported as the delete key', async (t) => {
  const cases = [
    {name: 'a letter', text: 'abc', left: 'ab'},
    {name: 'an emoji with a skin tone', text: 'a\u{1F44D}\u{1F3FD}', left: 'a'},
    {
      name: 'a family joined by zero-width joiners',
      text: 'a\u{1F468}\u200D\u{1F469}\u200D\u{1F467}',
      left: 'a'
    },
  ];
  for (const {name, text, left} of cases) {
    await t.test(name, async () => {
      const page = await openEnginePage(fixture);
      await focusField(page, {emojisAllowed: true}, {text});
      await page.keyboard.press('Backspace');
      await waitForCallbacks(page, 'onKeyboardDelete');
      assert.deepEqual(
          await engineTextBecomes(page, left), {text: left, start: left.length, end: left.length});
      assert.deepEqual(
          await shownInput(page), {tag: 'INPUT', text: left, start: left.length, end: left.length});
      assert.deepEqual(
          await callbackNames(page, ['onTextEditUpdate', 'onKeyboardDelete']),
          ['onTextEditUpdate', 'onKeyboardDelete']);
      assert.deepEqual((await heard(page, 'onKeyboardDelete'))[0].values[0], 1);
    });
  }
});

test('Backspace on an empty field is still reported', async () => {
  const page = await openEnginePage(fixture);
  await focusField(page, {});
  await page.keyboard.press('Backspace');
  await page.keyboard.press('Backspace');
  const deletes = await waitForCallbacks(page, 'onKeyboardDelete', 2);
  assert.deepEqual(deletes.map((call) => call.values[0]), [1, 1]);
  assert.deepEqual(await heard(page, 'onTextEditUpdate'), []);
  assert.deepEqual(await shownInput(page), {tag: 'INPUT', text: '', start: 0, end: 0});
});

test('the engine\'s selection shows in the input, and typing replaces it', async () => {
  const page = await openEnginePage(fixture);
  await focusField(page, {}, {text: 'hello', start: 1, end: 3});
  assert.deepEqual(await shownInput(page), {tag: 'INPUT', text: 'hello', start: 1, end: 3});

  await page.evaluate(() => engine.update('world', 2, 4));
  await page.waitForFunction(() => document.activeElement.value === 'world');
  assert.deepEqual(await shownInput(page), {tag: 'INPUT', text: 'world', start: 2, end: 4});
  await page.keyboard.type('X');
  assert.deepEqual(await engineTextBecomes(page, 'woXd'), {text: 'woXd', start: 3, end: 3});
  assert.deepEqual(await shownInput(page), {tag: 'INPUT', text: 'woXd', start: 3, end: 3});
});

test('a selection made in the page reaches the engine with the next edit', async (t) => {
  await t.test('set by the page', async () => {
    const page = await openEnginePage(fixture);
    await focusField(page, {}, {text: 'abcdef'});
    await page.evaluate(() => document.activeElement.setSelectionRange(1, 4));
    await page.keyboard.type('Z');
    assert.deepEqual(await engineTextBecomes(page, 'aZef'), {text: 'aZef', start: 2, end: 2});
    assert.deepEqual(await shownInput(page), {tag: 'INPUT', text: 'aZef', start: 2, end: 2});
  });
  await t.test('with shift and the arrow keys', async () => {
    const page = await openEnginePage(fixture);
    await focusField(page, {}, {text: 'abcdef'});
    await page.keyboard.down('Shift');
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.up('Shift');
    assert.deepEqual(await shownInput(page), {tag: 'INPUT', text: 'abcdef', start: 4, end: 6});
    await page.keyboard.press('Backspace');
    assert.deepEqual(await engineTextBecomes(page, 'abcd'), {text: 'abcd', start: 4, end: 4});
    await page.keyboard.type('!');
    assert.deepEqual(await engineTextBecomes(page, 'abcd!'), {text: 'abcd!', start: 5, end: 5});
  });
});

test(
    'an engine update while the field is focused is shown, and typing goes on from it',
    async () => {
      const page = await openEnginePage(fixture);
      await focusField(page, {characterValidation: CharacterValidation.name});
      await page.keyboard.type('ann');
      await engineTextBecomes(page, 'Ann');
      await page.evaluate(() => engine.update('Bob Lee', 3, 3));
      await page.waitForFunction(() => document.activeElement.value === 'Bob Lee');
      assert.deepEqual(await shownInput(page), {tag: 'INPUT', text: 'Bob Lee', start: 3, end: 3});
      await page.keyboard.type('by');
      assert.deepEqual(
          await engineTextBecomes(page, 'Bobby Lee'), {text: 'Bobby Lee', start: 5, end: 5});
      assert.deepEqual(await shownInput(page), {tag: 'INPUT', text: 'Bobby Lee', start: 5, end: 5});
    });

test('a multi-line field: typing, Enter for a line feed, Backspace over it', async () => {
  const page = await openEnginePage(fixture);
  await focusField(
      page,
      {lineType: LineType.multiLineNewline, characterValidation: CharacterValidation.sentence});
  await page.keyboard.type('one. two');
  await page.keyboard.press('Enter');
  await page.keyboard.type('x');
  const typed = 'One. Two\nx';
  assert.deepEqual(await engineTextBecomes(page, typed), {text: typed, start: 10, end: 10});
  assert.deepEqual(await shownInput(page), {tag: 'TEXTAREA', text: typed, start: 10, end: 10});
  await page.keyboard.press('Backspace');
  await page.keyboard.press('Backspace');
  assert.deepEqual(await engineTextBecomes(page, 'One. Two'), {text: 'One. Two', start: 8, end: 8});
  assert.deepEqual(await shownInput(page), {tag: 'TEXTAREA', text: 'One. Two', start: 8, end: 8});
  assert.equal((await heard(page, 'onKeyboardDelete')).length, 2);
  assert.deepEqual(await heard(page, 'onKeyboardDone'), []);
});

test('a caret that validation would put before the text is logged as on the phone', async () => {
  const page = await openEnginePage(fixture);
  const log = collectLog(page);
  await focusField(
      page,
      {lineType: LineType.multiLineNewline, characterValidation: CharacterValidation.integer},
      {text: 'abc', start: 0});
  await page.keyboard.type('1');
  const {text, start, end} = await engineTextBecomes(page, '1');
  assert.deepEqual(await shownInput(page), {tag: 'TEXTAREA', text, start, end});
  assert.deepEqual(
      log.filter((line) => line.includes('caret')), ['iOS: Failed to change caret: -2']);
});
