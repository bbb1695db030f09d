// Input-method compositions through the real browser into the real bridge: each step reaches the
// engine as marked text, the commit is judged by the field's rules, and the page never writes
// into the input while the input method composes.
'use strict';

const assert = require('node:assert/strict');
const {test, useBrowser} = require('./support/fixture');
const {CharacterValidation, LineType, RefusedReason} = require('./support/codes');
const {openEnginePage, focusField, heard, waitForCallbacks} = require('./support/engine');
const {compose, hexOnly, inputMethod} = require('./support/input-method');
const {shownInput, engineTextBecomes, refusals, callbackNames} = require('./support/typing');

const fixture = useBrowser();
// The tests that compose marked texts of their own choosing.
const ownMarkedText = {notIn: {webkit: hexOnly}};

// Records, from now on, the input's value after every step of a composition (its "input" events)
// and each compositionend.
function watchComposition(page) {
  return page.evaluate(() => {
    window.composing = {values: [], ends: 0};
    const element = document.activeElement;
    element.addEventListener('input', (event) => {
      if (event.isComposing) window.composing.values.push(element.value);
    });
    element.addEventListener('compositionend', () => ++window.composing.ends);
  });
}

// The engine's onCompositionUpdate calls: [text, start, end, composition start, end].
async function compositionUpdates(page) {
  return (await heard(page, 'onCompositionUpdate')).map((call) => [call.text, ...call.values]);
}

test(
    'Japanese into a free-text field: each step relayed as marked text, then committed',
    ownMarkedText, async () => {
      const page = await openEnginePage(fixture);
      await focusField(page, {characterLimit: 20}, {text: '\u79c1\u306f'});
      await watchComposition(page);
      // The input method ends by selecting its candidate; the commit puts the caret after it.
      // Firefox shows no selection inside marked text (its caret stays at the clause's end):
      // there the candidate is not selected.
      const selects = fixture.engine !== 'firefox';
      const candidate = selects ? [{text: '\u65e5\u672c', start: 0, end: 2}] : [];
      await compose(page, ['\u306b', '\u306b\u307b', '\u65e5\u672c', ...candidate], '\u65e5\u672c');
      const kanji = '\u79c1\u306f\u65e5\u672c';
      const updates = [
        ['\u79c1\u306f\u306b', 3, 3, 2, 3],
        ['\u79c1\u306f\u306b\u307b', 4, 4, 2, 4],
        [kanji, 4, 4, 2, 4],
        ...(selects ? [[kanji, 2, 4, 2, 4], [kanji, 4, 4, 2, 4]] : []),
        [kanji, 4, 4, -1, -1],
      ];
      await waitForCallbacks(page, 'onCompositionUpdate', updates.length);
      assert.deepEqual(await compositionUpdates(page), updates);
      const committed = '\u79c1\u306f\u65e5\u672c';
      assert.deepEqual(
          await engineTextBecomes(page, committed), {text: committed, start: 4, end: 4});
      assert.deepEqual(await shownInput(page), {tag: 'INPUT', text: committed, start: 4, end: 4});
      const {values, ends} = await page.evaluate(() => window.composing);
      // The input shows the input method's steps and nothing else.
      assert.deepEqual(
          [...new Set(values)],
          ['\u79c1\u306f\u306b', '\u79c1\u306f\u306b\u307b', '\u79c1\u306f\u65e5\u672c']);
      assert.equal(ends, 1);
      assert.deepEqual(await refusals(page), []);

      // Typing goes on as before once the composition is over.
      await page.keyboard.type('!');
      assert.deepEqual(
          await engineTextBecomes(page, `${committed}!`),
          {text: `${committed}!`, start: 5, end: 5});
    });

test('a Name field shows the kana unjudged and validates each commit', ownMarkedText, async () => {
  const page = await openEnginePage(fixture);
  await focusField(page, {characterValidation: CharacterValidation.name});
  await watchComposition(page);

  await compose(page, ['\u3084', '\u3084\u307e'], '\u3084\u307e');
  await waitForCallbacks(page, 'onEditRefused');
  assert.deepEqual(await compositionUpdates(page), [
    ['\u3084', 1, 1, 0, 1],
    ['\u3084\u307e', 2, 2, 0, 2],
    ['', 0, 0, -1, -1],
  ]);
  assert.deepEqual(await shownInput(page), {tag: 'INPUT', text: '', start: 0, end: 0});
  assert.deepEqual(await refusals(page), [RefusedReason.validation]);

  await compose(page, ['t', 'ta', 'tar', 'taro', 'tarou'], 'tarou');
  assert.deepEqual(await engineTextBecomes(page, 'Tarou'), {text: 'Tarou', start: 5, end: 5});
  assert.deepEqual(await shownInput(page), {tag: 'INPUT', text: 'Tarou', start: 5, end: 5});
  assert.deepEqual((await compositionUpdates(page)).slice(-2), [
    ['tarou', 5, 5, 0, 5],
    ['Tarou', 5, 5, -1, -1],
  ]);
  // Re-cased, nothing lost: no refusal for the second commit.
  assert.deepEqual(await refusals(page), [RefusedReason.validation]);

  // Never re-cased nor emptied while composing: the input showed each step as composed.
  const {values, ends} = await page.evaluate(() => window.composing);
  assert.deepEqual(
      [...new Set(values)], ['\u3084', '\u3084\u307e', 't', 'ta', 'tar', 'taro', 'tarou']);
  assert.equal(ends, 2);
});

test('a commit is judged by the field\'s limit and emoji policy', ownMarkedText, async (t) => {
  const grin = '\u{1F600}';
  const cases = [
    {
      name: 'past the limit, the part that fits is kept',
      configuration: {characterLimit: 5},
      steps: ['c', 'cd', 'cdefg'],
      committed: 'cdefg',
      text: 'abcde',
      refused: [RefusedReason.limit],
    },
    {
      name: 'an emoji where none is allowed refuses the whole commit',
      configuration: {},
      steps: ['\u304b', '\u304b\u304a', `\u304b\u304a${grin}`],
      committed: `\u304b\u304a${grin}`,
      text: 'ab',
      refused: [RefusedReason.emoji],
    },
    {
      name: 'an emoji chosen as the composition ends is refused before the engine hears it',
      configuration: {},
      steps: ['\u3048\u3082\u3058'],
      committed: grin,
      text: 'ab',
      refused: [RefusedReason.emoji],
      neverHeard: grin,
    },
  ];
  for (const {name, configuration, steps, committed, text, refused, neverHeard} of cases) {
    await t.test(name, async () => {
      const page = await openEnginePage(fixture);
      await focusField(page, configuration, {text: 'ab'});
      await compose(page, steps, committed);
      await waitForCallbacks(page, 'onEditRefused');
      const caret = text.length;
      assert.deepEqual(await engineTextBecomes(page, text), {text, start: caret, end: caret});
      assert.deepEqual(await shownInput(page), {tag: 'INPUT', text, start: caret, end: caret});
      assert.deepEqual(await refusals(page), refused);
      if (neverHeard) {
        const texts = [
          ...await heard(page, 'onTextEditUpdate'), ...await heard(page, 'onCompositionUpdate')
        ].map((call) => call.text);
        assert.ok(!texts.some((heardText) => heardText.includes(neverHeard)), texts.join(' '));
      }
    });
  }
});

test('a composition in a multi-line field, then Return', ownMarkedText, async () => {
  const page = await openEnginePage(fixture);
  await focusField(
      page, {lineType: LineType.multiLineNewline, characterLimit: 8}, {text: 'line\n'});
  await compose(page, ['\u3061\u3083', '\u8336'], '\u8336');
  await page.keyboard.press('Enter');
  const text = 'line\n\u8336\n';
  assert.deepEqual(await engineTextBecomes(page, text), {text, start: 7, end: 7});
  assert.deepEqual(await shownInput(page), {tag: 'TEXTAREA', text, start: 7, end: 7});
  assert.deepEqual(await compositionUpdates(page), [
    ['line\n\u3061\u3083', 7, 7, 5, 7],
    ['line\n\u8336', 6, 6, 5, 6],
    ['line\n\u8336', 6, 6, -1, -1],
  ]);
});

test(
    'an engine update during a composition ends it unless it echoes the text', {
      notIn: {
        ...ownMarkedText.notIn,
        firefox: 'Firefox\'s key actions type nothing once the page has ended a composition',
      },
    },
    async () => {
  const page = await openEnginePage(fixture);
  await focusField(page, {});
  await watchComposition(page);
  const method = await inputMethod(page);
  await method.compose('\u304b');
  await waitForCallbacks(page, 'onCompositionUpdate');
  // An engine that echoes what it heard leaves the composition running. It echoes from a key
  // handler, whose end has the bridge take the echo at once: the next step cannot overtake it.
  await page.evaluate(() => {
    engine.update('\u304b', 1, 1);
    window.dispatchEvent(new Event('keydown'));
  });
  await method.compose('\u304b\u304d');
  await waitForCallbacks(page, 'onCompositionUpdate', 2);
  assert.deepEqual((await compositionUpdates(page))[1], ['\u304b\u304d', 2, 2, 0, 2]);

  // Its own text wins over the marked text, which the engine hears end, and the input shows it
  // at once: the page's composition ends with the toolkit's.
  await page.evaluate(() => engine.update('score', 2, 2));
  await waitForCallbacks(page, 'onCompositionUpdate', 3);
  assert.deepEqual((await compositionUpdates(page))[2], ['score', 2, 2, -1, -1]);
  assert.deepEqual(await shownInput(page), {tag: 'INPUT', text: 'score', start: 2, end: 2});
  // A browser that still ends the composition it had: the late compositionend is ignored.
  await page.evaluate(
      () => document.activeElement.dispatchEvent(
          new CompositionEvent('compositionend', {data: '\u304b\u304d'})));
  assert.deepEqual(await shownInput(page), {tag: 'INPUT', text: 'score', start: 2, end: 2});
  assert.equal((await heard(page, 'onCompositionUpdate')).length, 3);

  await page.keyboard.type('x');
  assert.deepEqual(await engineTextBecomes(page, 'scxore'), {text: 'scxore', start: 3, end: 3});
  assert.equal((await heard(page, 'onCompositionUpdate')).length, 3);
});

// The texts that the engine heard, each once in a row.
async function engineTexts(page) {
  const texts = (await heard(page, 'onTextEditUpdate')).map((call) => call.text);
  return texts.filter((text, at) => at === 0 || texts[at - 1] !== text);
}

test(
    'what the browser does to the input during a composition joins the marked text', ownMarkedText,
    async (t) => {
  const kana = '\u304b\u306a';
  const kanji = '\u65e5\u672c';
  const cases = [
    {
      name: 'a key typed during the composition',
      during: (page) => page.keyboard.type('1'),
      text: `${kanji}1`,
      heard: [kana, `${kana}1`, `${kanji}1`],
    },
    {
      name: 'the caret moved before it, then a key',
      during: async (page) => {
        await page.evaluate(() => document.activeElement.setSelectionRange(0, 0));
        await page.keyboard.type('a');
      },
      text: kanji,
      heard: [kana, `a${kana}`, kanji],
    },
    {
      name: 'keys that a Decimal field would judge',
      during: (page) => page.keyboard.type('11.'),
      text: `${kanji}11.`,
      heard: [kana, `${kana}1`, `${kana}11`, `${kana}11.`, `${kanji}11.`],
    },
  ];
  // Keys typed during a composition go to Firefox's input method, as with a native one: the
  // driver's key actions cannot take the keyboard from the composing TextInputProcessor.
  const skip = fixture.engine === 'firefox' && 'keys typed while composing go to the input method';
  for (const {name, during, text, heard: texts} of cases) {
    await t.test(name, {skip}, async () => {
      const page = await openEnginePage(fixture);
      await focusField(page, {});
      const method = await inputMethod(page);
      await method.compose(kana);
      await during(page);
      await method.commit(kanji);
      await method.close();
      const heardLast = await engineTextBecomes(page, text);
      const shown = await shownInput(page);
      assert.deepEqual(heardLast, {text: shown.text, start: shown.start, end: shown.end});
      assert.deepEqual(await engineTexts(page), texts);
      // The commit was judged once: the composition's last update ends it.
      const updates = await compositionUpdates(page);
      const [committed, , , markedStart, markedEnd] = updates[updates.length - 1];
      assert.deepEqual([committed, markedStart, markedEnd], [text, -1, -1]);
      assert.deepEqual(page.pageErrors, []);
    });
  }
});

test(
    'hiding the keyboard during a composition commits it under the field\'s rules', ownMarkedText,
    async () => {
  const page = await openEnginePage(fixture);
  await focusField(page, {characterValidation: CharacterValidation.integer});
  const method = await inputMethod(page);
  await method.compose('12a');
  await waitForCallbacks(page, 'onCompositionUpdate');
  await page.evaluate(() => engine.hide());
  await waitForCallbacks(page, 'onKeyboardHide');
  assert.deepEqual(
      await callbackNames(
          page, ['onTextEditUpdate', 'onCompositionUpdate', 'onEditRefused', 'onKeyboardHide']),
      [
        'onTextEditUpdate', 'onCompositionUpdate', 'onTextEditUpdate', 'onCompositionUpdate',
        'onEditRefused', 'onKeyboardHide'
      ]);
  assert.deepEqual((await compositionUpdates(page)).slice(-1), [['12', 2, 2, -1, -1]]);
  assert.deepEqual(await refusals(page), [RefusedReason.validation]);
  assert.equal(await page.evaluate(() => document.querySelector('[data-nkb-input]').value), '12');
});

// The one test here that runs in WebKit too, through GTK's own input method: what an input
// method commits (in Chromium text inserted with no marked text before it) is judged by the
// field's rules like typing.
test('what an input method commits is judged by the field\'s rules', async (t) => {
  const grin = '\u{1F600}';
  const cases = [
    {name: 'a digit, then a letter, in an Integer field',
      configuration: {characterValidation: CharacterValidation.integer},
      commits: ['7', 'a'], text: '7', refused: [RefusedReason.validation]},
    {name: 'an emoji where none is allowed', configuration: {}, commits: ['x', grin], text: 'x',
      refused: [RefusedReason.emoji]},
    {name: 'past the limit', configuration: {characterLimit: 2}, commits: ['a', 'b', 'c'],
      text: 'ab', refused: [RefusedReason.limit]},
  ];
  for (const {name, configuration, commits, text, refused} of cases) {
    await t.test(name, async () => {
      const page = await openEnginePage(fixture);
      await focusField(page, configuration);
      const method = await inputMethod(page);
      for (const committed of commits) await method.commit(committed);
      await method.close();
      await waitForCallbacks(page, 'onEditRefused');
      assert.deepEqual(
          await engineTextBecomes(page, text), {text, start: text.length, end: text.length});
      assert.deepEqual(
          await shownInput(page), {tag: 'INPUT', text, start: text.length, end: text.length});
      assert.deepEqual(await refusals(page), refused);
      assert.deepEqual(page.pageErrors, []);
    });
  }
});
