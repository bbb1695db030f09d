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
        await t.test(name, {skip: source.notIn?.[fixture.engine]}, async () => {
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

// The page `height` CSS pixels tall from its start, without the game's canvas (whose fixed width
// would overflow a narrower layout too): a style sheet that joins the head as soon as the parser
// makes it, before the page's scripts run.
function tallPage(height) {
  return (page) => page.evaluateOnNewDocument((height) => {
    new MutationObserver((changes, observer) => {
      if (!document.head) return;
      const style = document.createElement('style');
      style.textContent = `canvas { display: none; } body { min-height: ${height}px; }`;
      document.head.append(style);
      observer.disconnect();
    }).observe(document, {childList: true, subtree: true});
  }, height);
}

// Makes the page `height` CSS pixels tall; once the layout width has changed with it (a classic
// scrollbar coming or going), resolves after the visual viewport's resize that it raises.
function setPageHeight(page, height) {
  return page.evaluate((height) => {
    const layoutWidth = () => document.documentElement.clientWidth;
    const before = layoutWidth();
    document.body.style.minHeight = `${height}px`;
    if (layoutWidth() === before) return;
    return new Promise(
        (resolve) => visualViewport.addEventListener('resize', resolve, {once: true}));
  }, height);
}

test('a scrollbar coming or going is no turn of the phone: the height stands', async (t) => {
  const cases = [
    // The page overflows once the keyboard shortens the viewport.
    {name: 'a scrollbar coming with the keyboard', tall: 700, during: null},
    // The page overflows from the start, and fits again while the keyboard is up.
    {name: 'a scrollbar going under the keyboard', tall: 900, during: 400},
  ];
  for (const {name, tall, during} of cases) {
    await t.test(name, async () => {
      const page = await openDevicePage(fixture, {1: {}}, {beforeLoad: tallPage(tall)});
      await sources['viewport shrink'].show(page, 300);
      await waitForHeight(page, 300);
      if (during !== null) await setPageHeight(page, during);
      assert.deepEqual(await calls(page, 'keyboardHeight'), [['keyboardHeight', 300]]);
    });
  }
});

test(
    'a page zoom is no keyboard: the height is measured at page scale 1',
    {notIn: {firefox: 'only CDP sets a page zoom', webkit: 'only CDP sets a page zoom'}},
    async () => {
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
