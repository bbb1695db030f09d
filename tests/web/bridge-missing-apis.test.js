// What phones' browsers lack, reproduced in headless Chromium by removing or silencing the API
// before the device loads: a keyboard that raises no viewport event (Safari), caret moves without
// selectionchange (Firefox), keys that say 229 and no key (Android's keyboards), and a page that
// must not jump when the hidden input takes the focus (iOS scrolls to a focused element).
'use strict';

const assert = require('node:assert/strict');
const {phone} = require('./support/browser');
const {test, useBrowser, openDevicePage, calls} = require('./support/fixture');
const {LineType} = require('./support/codes');
const {installFakeVisualViewport} = require('./support/keyboard-sources');
const {openEnginePage, waitForCallbacks, focusField} = require('./support/engine');
const {engineTextBecomes} = require('./support/typing');

const fixture = useBrowser();

// Keeps count of the page's live intervals (setInterval minus clearInterval) in `liveIntervals`.
function countIntervals(page) {
  return page.evaluateOnNewDocument(() => {
    const live = new Set();
    const setInterval = window.setInterval.bind(window);
    const clearInterval = window.clearInterval.bind(window);
    window.setInterval = (...args) => {
      const handle = setInterval(...args);
      live.add(handle);
      return handle;
    };
    window.clearInterval = (handle) => {
      live.delete(handle);
      clearInterval(handle);
    };
    window.liveIntervals = () => live.size;
  });
}

test('a keyboard whose browser raises no viewport event is still reported', async () => {
  const page = await openEnginePage(fixture, async (page) => {
    await installFakeVisualViewport(page);
    await countIntervals(page);
  });
  assert.equal(await page.evaluate(() => liveIntervals()), 0);
  await page.evaluate(() => engine.show('', 0, 0, {}));
  await page.waitForFunction(
      () => document.activeElement && document.activeElement.dataset.nkbInput);
  // The visual viewport shrinks for the keyboard, and says nothing.
  await page.evaluate((visible) => {
    visualViewport.height = visible;
  }, phone.height - 300);
  await page.waitForFunction(() => {
    const heights = engine.calls('onKeyboardHeightChanged');
    return heights.length > 0 && heights[heights.length - 1].values[0] === 900;
  }, {timeout: 5000});
  await waitForCallbacks(page, 'onKeyboardShow');

  // Nothing is measured once no input is being edited.
  await page.evaluate(() => engine.hide());
  await waitForCallbacks(page, 'onKeyboardHide');
  assert.equal(await page.evaluate(() => liveIntervals()), 0);
  assert.deepEqual(page.pageErrors, []);
});

test('the hidden input lies invisible inside the viewport and the page does not jump', async () => {
  const page = await openEnginePage(fixture);
  await page.evaluate(() => {
    document.body.style.height = '3000px';
    window.scrollTo(0, 600);
  });
  await page.waitForFunction(() => window.scrollY === 600);
  await page.evaluate(() => engine.show('', 0, 0, {}));
  await page.waitForFunction(
      () => document.activeElement && document.activeElement.dataset.nkbInput);
  const placed = await page.evaluate(() => {
    const element = document.activeElement;
    const box = element.getBoundingClientRect();
    const style = getComputedStyle(element);
    return {
      scrollY: window.scrollY,
      inside: box.left >= 0 && box.top >= 0 && box.right <= visualViewport.width &&
          box.bottom <= visualViewport.height,
      sized: box.width > 0 && box.height > 0,
      opacity: style.opacity,
      pointerEvents: style.pointerEvents,
    };
  });
  assert.deepEqual(
      placed, {scrollY: 600, inside: true, sized: true, opacity: '0', pointerEvents: 'none'});
});

test('the DOM peer lies over the game\'s field when given its rectangle', async () => {
  const page = await openDevicePage(fixture, {1: {}});
  const box = await page.evaluate(() => {
    const peer = device.peer(1);
    peer.setFieldRect({x: 20, y: 140, width: 300, height: 44});
    const box = peer.element.getBoundingClientRect();
    return [box.left, box.top, box.width, box.height];
  });
  assert.deepEqual(box, [20, 140, 300, 44]);
});

// A browser without selectionchange: every listener for it is dropped before the page loads.
function silenceSelectionChange(page) {
  return page.evaluateOnNewDocument(() => {
    const add = EventTarget.prototype.addEventListener;
    EventTarget.prototype.addEventListener = function(type, ...rest) {
      if (type !== 'selectionchange') add.call(this, type, ...rest);
    };
  });
}

test('caret moves reach the toolkit once each, with or without selectionchange', async (t) => {
  for (const [name, beforeLoad] of [
           ['without selectionchange', silenceSelectionChange], ['with it', undefined]]) {
    await t.test(name, async () => {
      const page = await openDevicePage(fixture, {1: {}}, {beforeLoad});
      await page.evaluate(() => toolkit.setText(1, 'hello'));
      await page.keyboard.press('ArrowLeft');
      await page.keyboard.press('ArrowLeft');
      await page.keyboard.down('Shift');
      await page.keyboard.press('ArrowLeft');
      await page.keyboard.up('Shift');
      await page.waitForFunction(() => toolkit.calledWith('userSelect').length >= 3);
      // A key that moves nothing reports nothing.
      await page.keyboard.press('Shift');
      assert.deepEqual(
          await calls(page, 'userSelect'),
          [['userSelect', 1, 4, 4], ['userSelect', 1, 3, 3], ['userSelect', 1, 2, 3]]);
    });
  }
});

// Android's keyboards: every keydown says key code 229 and no key.
function keysWithoutCodes(page) {
  return page.evaluateOnNewDocument(() => {
    for (const [name, value] of [
             ['keyCode', 229], ['which', 229], ['key', 'Unidentified'], ['code', '']]) {
      Object.defineProperty(KeyboardEvent.prototype, name, {get: () => value});
    }
  });
}

test('Return and delete are recognised when keydown says 229', async (t) => {
  const cases = [
    {
      name: 'Enter in a single-line field is Done',
      configuration: {},
      act: (page) => page.keyboard.press('Enter'),
      callback: 'onKeyboardDone',
      text: 'ab',
      // WebKit raises no beforeinput for Enter in a single-line input: the keydown disguised here
      // is all it sends.
      notIn: {webkit: 'Enter in a single-line input raises no beforeinput in WebKit'},
    },
    {
      name: 'a keyboard committing a line break as text is Return',
      configuration: {},
      act: async (page) => {
        const session = await page.createCDPSession();
        await session.send('Input.insertText', {text: '\n'});
        await session.detach();
      },
      callback: 'onKeyboardDone',
      text: 'ab',
      notIn: {
        firefox: 'only CDP inserts text with no composition',
        webkit: 'only CDP inserts text with no composition',
      },
    },
    {
      name: 'Enter in a multi-line field inserts a line break',
      configuration: {lineType: LineType.multiLineNewline},
      act: (page) => page.keyboard.press('Enter'),
      callback: null,
      text: 'ab\n',
    },
    {
      name: 'Backspace is the delete key',
      configuration: {},
      act: (page) => page.keyboard.press('Backspace'),
      callback: 'onKeyboardDelete',
      text: 'a',
    },
  ];
  for (const {name, configuration, act, callback, text, notIn = {}} of cases) {
    await t.test(name, {skip: notIn[fixture.engine]}, async () => {
      const page = await openEnginePage(fixture, keysWithoutCodes);
      await focusField(page, configuration, {text: 'ab'});
      await page.evaluate(() => {
        window.field = document.activeElement;
      });
      await act(page);
      if (callback) await waitForCallbacks(page, callback);
      assert.equal(await page.evaluate(() => field.value), text);
      if (text !== 'ab') await engineTextBecomes(page, text);
      const counts = await page.evaluate(
          () => ['onKeyboardDone', 'onKeyboardDelete'].map((name) => engine.calls(name).length));
      assert.deepEqual(
          counts, [callback === 'onKeyboardDone' ? 1 : 0, callback === 'onKeyboardDelete' ? 1 : 0]);
      assert.deepEqual(page.pageErrors, []);
    });
  }
});
