// The soft keyboard as the web device sees it: its height from the visual viewport and from the
// VirtualKeyboard API, a page zoom that is no keyboard, and the hardware keyboard rule.
'use strict';

const assert = require('node:assert/strict');
const {test, useBrowser, openDevicePage, calls} = require('./support/fixture');
const {keyboardSources: sources} = require('./support/keyboard-sources');

const fixture = useBrowser();

function waitForHeight(page, height) {
  return page.waitForFunction((height) => {
    const heights = toolkit.calledWith('keyboardHeight');
    return heights.length > 0 && heights[heights.length - 1][1] === height;
  }, {}, height);
}

test(
    'each source reports the height; the keyboard going away is the user closing it', async (t) => {
      for (const [name, source] of Object.entries(sources)) {
        await t.test(name, async () => {
          const page = await openDevicePage(fixture, {1: {}}, {beforeLoad: source.beforeLoad});
          await source.show(page, 300);
          await waitForHeight(page, 300);
          assert.deepEqual(await calls(page, 'userDismiss'), []);
          await source.show(page, 0);
          await waitForHeight(page, 0);
          assert.deepEqual(
              await calls(page, 'keyboardHeight'),
              [['keyboardHeight', 300], ['keyboardHeight', 0]]);
          assert.deepEqual(await calls(page, 'userDismiss'), [['userDismiss', 1]]);
          assert.equal(
              await page.evaluate(() => document.activeElement.dataset.nkbInput), undefined);
        });
      }
    });

test('a page zoom is no keyboard: the height is measured at page scale 1', async () => {
  const page = await openDevicePage(fixture, {1: {}});
  const session = await page.createCDPSession();
  await session.send('Emulation.setPageScaleFactor', {pageScaleFactor: 2});
  await page.waitForFunction(() => visualViewport.scale === 2);
  await sources['viewport shrink'].show(page, 300);
  await waitForHeight(page, 300);
  assert.deepEqual(await calls(page, 'keyboardHeight'), [['keyboardHeight', 300]]);
});

test(
    'the keyboard counts only while an input has the focus, and stays up between inputs',
    async () => {
      const page = await openDevicePage(fixture, {1: {}, 2: {}}, {focus: false});
      await sources['viewport shrink'].show(page, 300);
      await page.waitForFunction(() => visualViewport.height === 544);
      await page.evaluate(() => device.focus(1));
      await waitForHeight(page, 300);
      await page.evaluate(() => device.focus(2));
      await page.evaluate(() => device.blur(2));
      await waitForHeight(page, 0);
      assert.deepEqual(
          await calls(page, 'keyboardHeight'), [['keyboardHeight', 300], ['keyboardHeight', 0]]);
      assert.deepEqual(await calls(page, 'userDismiss'), []);
    });

test(
    'physical key presses with no soft keyboard are a hardware keyboard; a soft keyboard is not',
    async () => {
      const page = await openDevicePage(fixture, {1: {}});
      await page.keyboard.type('a');
      assert.deepEqual(await calls(page, 'hardwareKeyboard'), [['hardwareKeyboard', true]]);

      await sources['viewport shrink'].show(page, 300);
      await waitForHeight(page, 300);
      await page.keyboard.type('b');
      // Keys from an input method carry no physical key code.
      await page.evaluate(
          () => document.activeElement.dispatchEvent(
              new KeyboardEvent('keydown', {key: 'Unidentified', keyCode: 229})));
      assert.deepEqual(
          await calls(page, 'hardwareKeyboard'),
          [['hardwareKeyboard', true], ['hardwareKeyboard', false]]);

      await sources['viewport shrink'].show(page, 0);
      await waitForHeight(page, 0);
      await page.evaluate(() => device.focus(1));
      await page.keyboard.type('c');
      assert.deepEqual(await calls(page, 'hardwareKeyboard'), [
        ['hardwareKeyboard', true],
        ['hardwareKeyboard', false],
        ['hardwareKeyboard', true],
      ]);
    });
