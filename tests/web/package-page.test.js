// The npm package as installed, imported unbundled by a page's module script (the wasm found
// beside the module): events in the C callbacks' order, the field's rectangle, and one bridge per
// page (a new one replaces the old, destroy takes everything off the page).
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {test} = require('node:test');
const {useBrowser} = require('./support/fixture');
const {raiseKeyboard} = require('./support/engine');

const fixture = useBrowser();

async function openPackagePage() {
  const page = await fixture.open('/tests/web/pages/package.html', (page) => {
    page.consoleLines = [];
    page.on('console', (message) => page.consoleLines.push(message.text()));
  });
  await page.waitForFunction(() => window.packageReady);
  return page;
}

// What createKeyboardBridge(options) throws at once, as "name: message"; null when nothing.
function creationError(page, options) {
  return page.evaluate((options) => {
    try {
      nkb.createKeyboardBridge(options);
      return null;
    } catch (error) {
      return `${error.name}: ${error.message}`;
    }
  }, options);
}

function hiddenInputBox(page) {
  return page.evaluate(() => {
    const box = document.activeElement.getBoundingClientRect();
    return {x: box.left, y: box.top, width: box.width, height: box.height};
  });
}

test('events in the order of the C callbacks, with plain objects', async () => {
  const page = await openPackagePage();
  await page.evaluate(async () => {
    window.bridge = await nkb.createKeyboardBridge();
    window.heard = record(window.bridge);
    window.bridge.show({config: {characterValidation: 'integer', keyboardType: 'numberPad'}});
  });
  await page.waitForFunction(() => document.activeElement.dataset.nkbInput);
  assert.equal(
      await page.evaluate(() => document.activeElement.getAttribute('inputmode')), 'numeric');
  await raiseKeyboard(page);
  await page.waitForFunction(() => window.bridge.keyboardHeight === 900);
  await page.keyboard.type('1a2');
  await page.waitForFunction(
      () => heard.some(([type, event]) => type === 'textedit' && event.text === '12'));
  assert.deepEqual(await page.evaluate(() => heard), [
    ['show', {}],
    ['height', {height: 900}],
    ['textedit', {text: '1', selectionStart: 1, selectionEnd: 1}],
    ['textedit', {text: '1', selectionStart: 1, selectionEnd: 1}],
    ['refused', {reason: 'validation'}],
    ['textedit', {text: '12', selectionStart: 2, selectionEnd: 2}],
  ]);
  await page.keyboard.press('Backspace');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => heard.some(([type]) => type === 'done'));
  const after = (await page.evaluate(() => heard.slice(6).map(([type]) => type)));
  assert.deepEqual(
      after.filter((type) => type === 'delete' || type === 'done'), ['delete', 'done']);
  assert.deepEqual(page.pageErrors, []);
});

test(
    'the hidden input lies over the field\'s rectangle, invisible, until the rectangle goes',
    async () => {
      const page = await openPackagePage();
      await page.evaluate(async () => {
        window.bridge = await nkb.createKeyboardBridge({canvas: document.getElementById('game')});
        window.bridge.show({text: 'abc', rect: {x: 20, y: 30, width: 200, height: 40}});
      });
      await page.waitForFunction(() => document.activeElement.dataset.nkbInput);
      // The canvas lies at (10, 50) on the page.
      assert.deepEqual(await hiddenInputBox(page), {x: 30, y: 80, width: 200, height: 40});
      const look = await page.evaluate(() => {
        const style = getComputedStyle(document.activeElement);
        return [style.color, style.caretColor, style.pointerEvents];
      });
      assert.deepEqual(look, ['rgba(0, 0, 0, 0)', 'rgba(0, 0, 0, 0)', 'none']);

      await page.evaluate(() => window.bridge.setFieldRect({x: 0, y: 100, width: 50, height: 30}));
      assert.deepEqual(await hiddenInputBox(page), {x: 10, y: 150, width: 50, height: 30});
      await page.evaluate(() => window.bridge.setFieldRect(null));
      assert.deepEqual(
          await hiddenInputBox(page), {x: 0, y: 0, width: 160, height: 32},
          'back to the default placement, at the top left of the visual viewport');
      // A canvas that is no element is refused at once, not by a rejected promise.
      assert.match(
          await creationError(page, {canvas: '#game'}),
          /^TypeError: nkb: options\.canvas must be an element/);
      assert.deepEqual(page.pageErrors, []);
    });

test('a second bridge replaces the first; destroy takes the device off the page', async () => {
  const page = await openPackagePage();
  await page.evaluate(async () => {
    window.first = await nkb.createKeyboardBridge();
    window.firstHeard = record(window.first);
    window.second = await nkb.createKeyboardBridge();
    window.secondHeard = record(window.second);
    window.first.show({text: 'old'});
    window.first.hide();
    window.second.show({text: 'new'});
  });
  await page.waitForFunction(() => document.activeElement.value === 'new');
  await raiseKeyboard(page);
  await page.waitForFunction(() => secondHeard.some(([type]) => type === 'show'));
  assert.deepEqual(
      await page.evaluate(() => [first.active, second.active, firstHeard.length]),
      [false, true, 0]);
  assert.deepEqual(page.consoleLines.filter((line) => line.startsWith('nkb:')), [
    'nkb: show() on a replaced bridge does nothing (a newer createKeyboardBridge() took over)',
  ]);

  // The package's announcement reaches the page's live region, which goes with the device.
  await page.evaluate(() => window.second.announce('Signed in'));
  assert.equal(await page.$eval('[data-nkb-announcements]', (region) => region.textContent),
               'Signed in');
  await page.evaluate(() => window.second.destroy());
  const left = await page.evaluate(
      () => document.querySelectorAll('[data-nkb-input], #nkb-field-placement, ' +
                                      '[data-nkb-announcements]').length);
  assert.equal(left, 0, 'no element of the device is left');

  // A bridge after a destroyed one starts afresh.
  await page.evaluate(async () => {
    window.third = await nkb.createKeyboardBridge();
    window.third.show({text: 'again'});
  });
  await page.waitForFunction(() => document.activeElement.value === 'again');
  assert.deepEqual(page.pageErrors, []);
});

test('with deltas, the game\'s copy made by applyTextDelta stays the input\'s text', async () => {
  const page = await openPackagePage();
  await page.evaluate(async () => {
    window.bridge = await nkb.createKeyboardBridge({deltas: true});
    window.heard = record(window.bridge);
    window.copy = '99';
    window.copies = [];
    window.bridge.on('textdelta', (delta) => {
      window.copy = nkb.applyTextDelta(window.copy, delta);
      window.copies.push(window.copy);
    });
    window.bridge.show(
        {text: window.copy, selectionStart: 1, config: {characterValidation: 'integer'}});
  });
  await page.waitForFunction(() => document.activeElement.dataset.nkbInput);
  await raiseKeyboard(page);
  await page.waitForFunction(() => heard.some(([type]) => type === 'show'));
  // A refused letter in the middle, then a deletion.
  await page.keyboard.type('1a2');
  await page.keyboard.press('Backspace');
  await page.waitForFunction(() => heard.some(([type]) => type === 'delete') && copy === '919');
  const result = await page.evaluate(() => ({
                                       value: document.activeElement.value,
                                       copies,
                                       types: [...new Set(heard.map(([type]) => type))],
                                       first: heard.find(([type]) => type === 'textdelta')[1],
                                     }));
  assert.equal(result.value, '919');
  assert.deepEqual(
      result.copies.filter((copy, i) => copy !== result.copies[i - 1]), ['919', '9129', '919']);
  assert.deepEqual(
      result.first, {start: 1, end: 1, replacement: '1', selectionStart: 2, selectionEnd: 2});
  assert.ok(!result.types.includes('textedit'), 'no whole texts');
  assert.ok(result.types.includes('refused'));

  assert.match(
      await creationError(page, {deltas: 'yes'}),
      /^TypeError: nkb: options\.deltas must be true or false/);
  assert.deepEqual(page.pageErrors, []);
});

test('a missing wasm says what to do; a later bridge\'s other wasm is ignored, and said so',
     async () => {
       const page = await openPackagePage();
       const failure = await page.evaluate(
           () => nkb.createKeyboardBridge({wasm: '/nowhere/nkb_wasm.wasm'})
                     .then(() => 'resolved', (error) => error.message));
       assert.match(
           failure,
           /^nkb: the wasm at \/nowhere\/nkb_wasm\.wasm answered 404: copy nkb_wasm\.wasm .*beside the script that imports nkb.*options\.wasm$/);

       // The failed load is retried by the next bridge; later bridges share its program.
       const beside = '/examples/pixi/node_modules/nkb/nkb_wasm.wasm';
       await page.evaluate(async (beside) => {
         window.first = await nkb.createKeyboardBridge();
         window.same = await nkb.createKeyboardBridge({wasm: beside});
         window.other = await nkb.createKeyboardBridge({wasm: '/nowhere/other.wasm'});
         window.other.show({text: 'still runs'});
       }, beside);
       await page.waitForFunction(() => document.activeElement.value === 'still runs');
       assert.deepEqual(page.consoleLines.filter((line) => line.startsWith('nkb:')), [
         'nkb: options.wasm is ignored: the page already runs the program loaded for an earlier ' +
             'bridge (destroy() every bridge first to load another wasm)',
       ]);
       assert.deepEqual(page.pageErrors, []);
     });

// The page that the package's README shows for a game without a bundler, served as if from the
// folder where the package was installed.
test('the README\'s page without a bundler: its import map resolves nkb, and it types', async () => {
  const readme = fs.readFileSync(
      path.resolve(__dirname, '..', '..', 'bindings', 'js', 'README.md'), 'utf8');
  const html = readme.match(/```html\n([\s\S]*?)```/)[1];
  const page = await fixture.open('/readme/index.html', async (page) => {
    // The page listens for taps once its bridge is up: that is when a tap can show the keyboard.
    await page.evaluateOnNewDocument(() => {
      const listen = HTMLCanvasElement.prototype.addEventListener;
      HTMLCanvasElement.prototype.addEventListener = function(type, ...rest) {
        if (type === 'pointerup') window.listensForTaps = true;
        return listen.call(this, type, ...rest);
      };
    });
    await page.setRequestInterception(true);
    page.on('request', (request) => {
      const url = new URL(request.url());
      if (url.pathname === '/readme/index.html') {
        request.respond({contentType: 'text/html; charset=utf-8', body: html});
      } else if (url.pathname.startsWith('/readme/node_modules/nkb/')) {
        url.pathname = url.pathname.replace('/readme/', '/examples/pixi/');
        request.continue({url: url.href});
      } else {
        request.continue();
      }
    });
  });
  const canvas = await page.$('#game');
  const box = await canvas.boundingBox();
  // A page whose script fails (an import that does not resolve) says so at once.
  await Promise.race([
    page.waitForFunction(() => window.listensForTaps),
    new Promise((_, reject) => page.once('pageerror', reject)),
  ]);
  await page.touchscreen.tap(box.x + 100, box.y + 100);
  await page.waitForFunction(() => document.activeElement.dataset.nkbInput);
  assert.equal(await page.evaluate(() => document.activeElement.getAttribute('inputmode')), 'email');
  await page.keyboard.type('a@b@c');
  await page.waitForFunction(() => document.activeElement.value === 'a@bc');
  assert.deepEqual(page.pageErrors, []);
});
