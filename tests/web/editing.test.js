// The DOM peers against a model of the toolkit: the user's edits through the real browser's
// editing, and what code changes shown in the element.
'use strict';

const assert = require('node:assert/strict');
const {test, useBrowser, openDevicePage, focusedElementState, calls, toolkitInput} =
    require('./support/fixture');
const {compose: composeSteps, hexOnly, inputMethod} = require('./support/input-method');

const fixture = useBrowser();
// The tests that compose marked texts of their own choosing.
const ownMarkedText = {notIn: {webkit: hexOnly}};

// Counts the element's "input" events, to see that a refused edit never reached the text.
function countInputEvents(page) {
  return page.evaluate(() => {
    window.inputEvents = 0;
    document.activeElement.addEventListener('input', () => ++window.inputEvents);
  });
}

test(
    'typed characters are put to the toolkit one by one; a refused one changes nothing',
    async (t) => {
      const cases = [
        {rule: 'digits', typed: '1a2', shown: '12', refused: 1},
        {rule: 'oneAtSign', typed: 'a@b@c', shown: 'a@bc', refused: 1},
        {rule: 'noEmoji', typed: 'hi\u{1F600}!', shown: 'hi!', refused: 1},
      ];
      // WebKitGTK's emoji key is a composition, whose refused commit this model of the toolkit
      // leaves shown (the real bridge undoes it: bridge-typing's emoji policy).
      const composed = fixture.engine === 'webkit' && 'an emoji key is a composition in WebKitGTK';
      for (const {rule, typed, shown, refused} of cases) {
        await t.test(rule, {skip: rule === 'noEmoji' && composed}, async () => {
          const page = await openDevicePage(fixture, {1: {refuse: rule}});
          await countInputEvents(page);
          await page.keyboard.type(typed);
          assert.deepEqual(
              await focusedElementState(page),
              {id: 1, value: shown, start: shown.length, end: shown.length});
          assert.deepEqual(
              await toolkitInput(page, 1), {text: shown, start: shown.length, end: shown.length});
          assert.equal((await calls(page, 'userReplace')).length, [...typed].length);
          // Firefox types a character outside the Basic Multilingual Plane as two edits, and
          // shows the first half of its surrogate pair while the second is awaited.
          const halves = fixture.engine === 'firefox' ? [...typed].length - typed.length : 0;
          assert.equal(
              await page.evaluate(() => window.inputEvents), [...typed].length - refused - halves);
        });
      }
    });

test('a refused edit keeps a selection exactly as it was', async () => {
  const page = await openDevicePage(fixture, {1: {refuse: 'digits'}});
  await page.evaluate(() => {
    toolkit.setText(1, '12345');
    toolkit.select(1, 1, 3);
  });
  await page.keyboard.type('x');
  assert.deepEqual(await focusedElementState(page), {id: 1, value: '12345', start: 1, end: 3});
  assert.deepEqual(await calls(page, 'userReplace'), [['userReplace', 1, 1, 3, 'x']]);
});

test(
    'the toolkit\'s write-back reaches the element with the caret where the toolkit puts it',
    async () => {
      const page = await openDevicePage(fixture, {1: {writeBack: 'capitaliseWords'}});
      await page.evaluate(() => {
        toolkit.setText(1, 'lee');
        toolkit.select(1, 0, 0);
      });
      await page.keyboard.type('ann ');
      assert.deepEqual(
          await focusedElementState(page), {id: 1, value: 'Ann Lee', start: 4, end: 4});
      assert.deepEqual(await toolkitInput(page, 1), {text: 'Ann Lee', start: 4, end: 4});
    });

test('Enter is the Return key: a line break where the toolkit takes one, else Done', async (t) => {
  const cases = [
    {name: 'single line', options: {}, shown: 'ab', done: 1, tag: 'INPUT'},
    {
      name: 'multi-line, Return means Done',
      options: {multiline: true, newlineInserts: false},
      shown: 'ab',
      done: 1,
      tag: 'TEXTAREA'
    },
    {
      name: 'multi-line, Return inserts a line break',
      options: {multiline: true},
      shown: 'a\nb',
      done: 0,
      tag: 'TEXTAREA'
    },
  ];
  for (const {name, options, shown, done, tag} of cases) {
    await t.test(name, async () => {
      const page = await openDevicePage(fixture, {1: options});
      await page.keyboard.type('a');
      await page.keyboard.press('Enter');
      await page.keyboard.type('b');
      assert.equal(await page.evaluate(() => document.activeElement.tagName), tag);
      assert.equal((await focusedElementState(page)).value, shown);
      assert.equal((await toolkitInput(page, 1)).text, shown);
      assert.equal((await calls(page, 'return')).length, 1);
      assert.equal((await calls(page, 'done')).length, done);
    });
  }
});

test('Backspace is the delete key, on text and on an empty field', async () => {
  const page = await openDevicePage(fixture, {1: {}});
  await page.evaluate(() => toolkit.setText(1, 'ab\u{1F600}'));
  await page.keyboard.press('Backspace');
  assert.deepEqual(await focusedElementState(page), {id: 1, value: 'ab', start: 2, end: 2});
  for (let press = 0; press < 3; ++press) await page.keyboard.press('Backspace');
  assert.deepEqual(await focusedElementState(page), {id: 1, value: '', start: 0, end: 0});
  // Four presses, the last one on the empty field: each reaches the toolkit.
  assert.equal((await calls(page, 'delete')).length, 4);
  assert.equal((await toolkitInput(page, 1)).text, '');
});

test(
    'an edit that the browser makes on its own is settled as one edit, or undone when refused',
    async (t) => {
      // Ctrl+Backspace deletes a word: an edit the peer does not foresee.
      const cases = [
        {rule: null, shown: 'hello ', asked: [['userReplace', 1, 6, 11, '']]},
        {rule: 'everything', shown: 'hello world', asked: [['userReplace', 1, 6, 11, '']]},
      ];
      for (const {rule, shown, asked} of cases) {
        await t.test(rule || 'accepted', async () => {
          const page = await openDevicePage(fixture, {1: {refuse: rule}});
          await page.evaluate(() => toolkit.setText(1, 'hello world'));
          await page.keyboard.down('Control');
          await page.keyboard.press('Backspace');
          await page.keyboard.up('Control');
          assert.deepEqual(await calls(page, 'userReplace'), asked);
          assert.deepEqual(
              await focusedElementState(page),
              {id: 1, value: shown, start: shown.length, end: shown.length});
          assert.equal((await toolkitInput(page, 1)).text, shown);
        });
      }
    });

test(
    'a selection made by code shows in the element, and one made by the user reaches the toolkit',
    async () => {
      const page = await openDevicePage(fixture, {1: {}});
      await page.evaluate(() => {
        toolkit.setText(1, 'abcdef');
        toolkit.select(1, 1, 3);
      });
      assert.deepEqual(await focusedElementState(page), {id: 1, value: 'abcdef', start: 1, end: 3});

      await page.keyboard.press('End');
      await page.keyboard.down('Shift');
      await page.keyboard.press('ArrowLeft');
      await page.keyboard.press('ArrowLeft');
      await page.keyboard.up('Shift');
      await page.waitForFunction(() => {
        const input = toolkit.inputs.get(1);
        return input.start === 4 && input.end === 6;
      });
      assert.deepEqual(await focusedElementState(page), {id: 1, value: 'abcdef', start: 4, end: 6});
    });

test('text set by code while the input is focused shows at once, caret included', async () => {
  const page = await openDevicePage(fixture, {1: {}});
  await page.keyboard.type('abc');
  await page.evaluate(() => {
    toolkit.setText(1, 'engine text');
    toolkit.select(1, 2, 2);
  });
  assert.deepEqual(
      await focusedElementState(page), {id: 1, value: 'engine text', start: 2, end: 2});
  await page.keyboard.type('X');
  assert.equal((await toolkitInput(page, 1)).text, 'enXgine text');
});

// Composes `steps` with the input method, then commits `committed`, recording what the element
// showed at every event of the composition.
async function compose(page, steps, committed) {
  await page.evaluate(() => {
    window.shownDuringComposition = [];
    const element = document.activeElement;
    for (const type of ['compositionupdate', 'input']) {
      element.addEventListener(type, (event) => {
        if (type === 'compositionupdate' || event.isComposing) {
          window.shownDuringComposition.push(element.value);
        }
      });
    }
  });
  await composeSteps(page, steps, committed);
  return page.evaluate(() => window.shownDuringComposition);
}

test(
    'a composition is left alone until it ends, then settled as one edit', ownMarkedText,
    async (t) => {
  const cases = [
    {
      name: 'Japanese into free text',
      options: {},
      steps: ['\u306b', '\u306b\u307b', '\u306b\u307b\u3093'],
      committed: '\u65e5\u672c',
      shown: '\u65e5\u672c'
    },
    {
      name: 'a name, re-cased once committed',
      options: {writeBack: 'capitaliseWords'},
      steps: ['a', 'an', 'ann'],
      committed: 'ann',
      shown: 'Ann'
    },
  ];
  for (const {name, options, steps, committed, shown} of cases) {
    await t.test(name, async () => {
      const page = await openDevicePage(fixture, {1: options});
      const seen = await compose(page, steps, committed);
      // Each step shows what the input method composed, never a rewritten text.
      for (const value of seen) assert.ok([...steps, committed, ''].includes(value), value);
      assert.deepEqual(await calls(page, 'userReplace'), [['userReplace', 1, 0, 0, committed]]);
      assert.deepEqual(
          await focusedElementState(page),
          {id: 1, value: shown, start: shown.length, end: shown.length});
    });
  }
});

test(
    'text set by code during a composition waits for its end, then wins', ownMarkedText,
    async () => {
  const page = await openDevicePage(fixture, {1: {}});
  const method = await inputMethod(page);
  await method.compose('ab');
  await page.evaluate(() => toolkit.setText(1, 'from the engine'));
  assert.equal((await focusedElementState(page)).value, 'ab');
  await method.commit('abc');
  assert.equal((await focusedElementState(page)).value, 'from the engine');
  assert.deepEqual(await calls(page, 'userReplace'), []);
});

test('the user\'s blur dismisses the keyboard; focus moved by code does not', async () => {
  const page = await openDevicePage(fixture, {1: {}, 2: {}});
  await page.evaluate(() => {
    device.focus(2);
    device.focus(1);
    device.blur(1);
    device.focus(2);
  });
  assert.deepEqual(await calls(page, 'userDismiss'), []);
  await page.evaluate(() => document.activeElement.blur());
  assert.deepEqual(await calls(page, 'userDismiss'), [['userDismiss', 2]]);
});

test('a tap on the game\'s surface keeps the input focused', async () => {
  const page = await openDevicePage(fixture, {1: {}});
  await page.touchscreen.tap(100, 100);
  assert.equal((await focusedElementState(page))?.id, 1);
  assert.deepEqual(await calls(page, 'userDismiss'), []);
});

test('events that reach an input the toolkit has removed are ignored', async () => {
  const page = await openDevicePage(fixture, {1: {}});
  await page.evaluate(() => {
    const element = document.activeElement;
    device.removeInput(1);
    element.dispatchEvent(
        new InputEvent('beforeinput', {inputType: 'insertText', data: 'x', cancelable: true}));
    element.dispatchEvent(new InputEvent('input', {inputType: 'insertText', data: 'x'}));
    element.dispatchEvent(new KeyboardEvent('keydown', {key: 'Enter', code: 'Enter'}));
    element.dispatchEvent(new FocusEvent('blur'));
  });
  assert.deepEqual(
      await page.evaluate(
          () => toolkit.calls.filter(
              (call) => call[0] !== 'hardwareKeyboard' && call[0] !== 'keyboardHeight')),
      []);
  assert.equal(await page.evaluate(() => document.querySelector('[data-nkb-input]')), null);
});
