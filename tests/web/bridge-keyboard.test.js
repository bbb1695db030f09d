// The soft keyboard through the real bridge: a show request focuses the peer, each source of the
// keyboard's geometry reaches the engine as onKeyboardShow and a height in device pixels, a hide
// request and the user closing the keyboard are told apart, and a browser that reports no
// keyboard still moves on through the bridge's time-outs.
'use strict';

const assert = require('node:assert/strict');
const {phone} = require('./support/browser');
const {test, useBrowser} = require('./support/fixture');
const {keyboardSources, removeKeyboardReports} = require('./support/keyboard-sources');
const {
  openEnginePage,
  waitForCallbacks,
  focusField,
  raiseKeyboard,
  lowerKeyboard,
  keyboardCallbacks,
  waitForHeight,
  waitPastShowGrace,
  focusedPeer,
} = require('./support/engine');

const fixture = useBrowser();

// A keyboard of 300 CSS pixels, as the engine hears it on a phone of 3 pixels per CSS pixel.
const keyboardPixels = 300 * phone.deviceScaleFactor;

// The engine heard the keyboard come, then end by `ending`, and its height go back to 0.
function shownThenEnded(ending) {
  return [
    'onKeyboardShow',
    `onKeyboardHeightChanged ${keyboardPixels}`,
    ending,
    'onKeyboardHeightChanged 0',
  ];
}

async function requestShow(page, configuration = {}) {
  await page.evaluate((configuration) => engine.show('', 0, 0, configuration), configuration);
  await page.waitForFunction(
      () => document.activeElement && document.activeElement.dataset.nkbInput);
}

test(
    'each keyboard source brings show and its height; a hide request brings hide and 0',
    async (t) => {
      for (const [name, source] of Object.entries(keyboardSources)) {
        await t.test(name, {skip: source.notIn?.[fixture.engine]}, async () => {
          const page = await openEnginePage(fixture, source.beforeLoad);
          await requestShow(page);
          await source.show(page, 300);
          await waitForCallbacks(page, 'onKeyboardShow');
          await waitForHeight(page, keyboardPixels);

          await page.evaluate(() => engine.hide());
          await waitForCallbacks(page, 'onKeyboardHide');
          await source.show(page, 0);
          await waitForHeight(page, 0);
          assert.deepEqual(await keyboardCallbacks(page), shownThenEnded('onKeyboardHide'));
          assert.equal(await focusedPeer(page), null);
          assert.deepEqual(page.pageErrors, []);
        });
      }
    });

test('a browser that reports no keyboard still shows and hides through the time-outs', async () => {
  const page = await openEnginePage(fixture, removeKeyboardReports);
  assert.deepEqual(
      await page.evaluate(() => [typeof window.visualViewport, typeof navigator.virtualKeyboard]),
      ['undefined', 'undefined']);
  await requestShow(page);
  await waitForCallbacks(page, 'onKeyboardShow');
  assert.notEqual(await focusedPeer(page), null);

  await page.evaluate(() => engine.hide());
  await waitForCallbacks(page, 'onKeyboardHide');
  assert.deepEqual(await keyboardCallbacks(page), ['onKeyboardShow', 'onKeyboardHide']);
  assert.equal(await focusedPeer(page), null);
  assert.deepEqual(page.pageErrors, []);
});

// A page zoom that a test sets: CDP's page scale.
const pageZoom = {
  notIn: {firefox: 'only CDP sets a page zoom', webkit: 'only CDP sets a page zoom'},
};

test(
    'a page zoom is no keyboard: only the real keyboard\'s height reaches the engine', pageZoom,
    async () => {
      const page = await openEnginePage(fixture);
      await requestShow(page);
      const session = await page.createCDPSession();
      await session.send('Emulation.setPageScaleFactor', {pageScaleFactor: 2});
      await page.waitForFunction(() => visualViewport.scale === 2);
      await raiseKeyboard(page);
      await waitForCallbacks(page, 'onKeyboardShow');
      await waitForHeight(page, keyboardPixels);
      assert.deepEqual(
          await keyboardCallbacks(page),
          ['onKeyboardShow', `onKeyboardHeightChanged ${keyboardPixels}`]);
      assert.deepEqual(page.pageErrors, []);
    });

// The ways a user ends editing on a phone, each of which the engine hears as a cancel.
const dismissals = {
  'the input loses the focus to script': (page) =>
      page.evaluate(() => document.activeElement.blur()),
  'a tap on a text field of the page\'s own': async (page) => {
    await page.evaluate(() => {
      const own = document.createElement('input');
      own.id = 'own';
      own.setAttribute('style', 'position:absolute;left:20px;top:420px;font-size:16px');
      document.body.append(own);
    });
    await page.tap('#own');
  },
  'the keyboard goes while the input keeps the focus': (page) => lowerKeyboard(page),
};

test('the user closing the keyboard is a cancel', async (t) => {
  for (const [name, dismiss] of Object.entries(dismissals)) {
    await t.test(name, async () => {
      const page = await openEnginePage(fixture);
      await focusField(page, {});
      await waitForHeight(page, keyboardPixels);
      await waitPastShowGrace(page);

      await dismiss(page);
      await waitForCallbacks(page, 'onKeyboardCancel');
      await lowerKeyboard(page);
      await waitForHeight(page, 0);
      assert.deepEqual(await keyboardCallbacks(page), shownThenEnded('onKeyboardCancel'));
      assert.equal(await focusedPeer(page), null);
      assert.deepEqual(page.pageErrors, []);
    });
  }
});

test('a tap on the game\'s own surface keeps the input editing', async () => {
  const page = await openEnginePage(fixture);
  await focusField(page, {});
  await waitPastShowGrace(page);
  await page.tap('#game');
  assert.notEqual(await focusedPeer(page), null);

  await page.evaluate(() => engine.hide());
  await waitForCallbacks(page, 'onKeyboardHide');
  await lowerKeyboard(page);
  await waitForHeight(page, 0);
  assert.deepEqual(await keyboardCallbacks(page), shownThenEnded('onKeyboardHide'));
  assert.deepEqual(page.pageErrors, []);
});

test(
    'key presses before any soft keyboard are a hardware keyboard; a soft keyboard is not',
    async () => {
      const page = await openEnginePage(fixture);
      await requestShow(page);
      await page.keyboard.press('Shift');
      const attached = await waitForCallbacks(page, 'onHardwareKeyboardChanged');
      assert.deepEqual(attached.map((call) => call.values[0]), [1]);

      await raiseKeyboard(page);
      const changes = await waitForCallbacks(page, 'onHardwareKeyboardChanged', 2);
      assert.deepEqual(changes.map((call) => call.values[0]), [1, 0]);
      assert.deepEqual(page.pageErrors, []);
    });
