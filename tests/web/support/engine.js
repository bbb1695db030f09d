// The real bridge in a page: tests/web/pages/engine.html loads the test engine (a C program linked
// with libnkb.a by the web build) and records every callback in `engine.heard`.
'use strict';

const {phone} = require('./browser');

// A fresh phone page with the engine started (bridge created, pump and poll running).
async function openEnginePage(fixture, beforeLoad) {
  const page = await fixture.open('/tests/web/pages/engine.html', beforeLoad);
  await page.waitForFunction(() => engine.ready);
  return page;
}

// The callbacks named `name` heard so far: {callback, at, text?, values: [four numbers]}.
function heard(page, name) { return page.evaluate((name) => engine.calls(name), name); }

// Waits until `count` callbacks named `name` have been heard in all; resolves to them.
async function waitForCallbacks(page, name, count = 1) {
  await page.waitForFunction((name, count) => engine.calls(name).length >= count, {}, name, count);
  return heard(page, name);
}

// The latest text the engine was told, with its selection; null before any.
async function engineText(page) {
  const updates = await heard(page, 'onTextEditUpdate');
  const last = updates[updates.length - 1];
  return last ? {text: last.text, start: last.values[0], end: last.values[1]} : null;
}

// The soft keyboard coming up and going, as a phone's browser shows it: the viewport shrinks by
// `height` CSS pixels, and grows back.
function raiseKeyboard(page, height = 300) {
  return page.setViewport({...phone, height: phone.height - height});
}
function lowerKeyboard(page) { return page.setViewport(phone); }

// The engine asks for the keyboard for a field (`configuration` as the game sends it), the
// keyboard comes up, and the bridge reports it shown.
async function focusField(page, configuration, {text = '', start = text.length, end = start} = {}) {
  const shown = (await heard(page, 'onKeyboardShow')).length;
  await page.evaluate(
      (text, start, end, configuration) => engine.show(text, start, end, configuration), text,
      start, end, configuration);
  await page.waitForFunction(
      () => document.activeElement && document.activeElement.dataset.nkbInput);
  await raiseKeyboard(page);
  await waitForCallbacks(page, 'onKeyboardShow', shown + 1);
}

// Records the page's console lines in `page.consoleLines`; the bridge's system log arrives there.
// Call it from openEnginePage's `beforeLoad`, so that the first lines are kept too.
function recordConsole(page) {
  page.consoleLines = [];
  page.on('console', (message) => page.consoleLines.push(message.text()));
}

// The keyboard's callbacks heard so far, in order, each a name; a height carries its value
// ("onKeyboardHeightChanged 900").
function keyboardCallbacks(page) {
  return page.evaluate(
      () =>
          engine.heard
              .filter((call) => /^onKeyboard(Show|Hide|Cancel|HeightChanged)$/.test(call.callback))
              .map(
                  (call) => call.callback === 'onKeyboardHeightChanged' ?
                      `${call.callback} ${call.values[0]}` :
                      call.callback));
}

// Waits until the latest keyboard height that the engine heard is `pixels`.
function waitForHeight(page, pixels) {
  return page.waitForFunction((pixels) => {
    const heights = engine.calls('onKeyboardHeightChanged');
    return heights.length > 0 && heights[heights.length - 1].values[0] === pixels;
  }, {}, pixels);
}

// Waits until the latest shown keyboard has been up for the bridge's half second of grace: a
// keyboard that goes sooner is the keyboard settling, not the user closing it.
function waitPastShowGrace(page) {
  return page.waitForFunction(() => {
    const shows = engine.calls('onKeyboardShow');
    return shows.length > 0 && performance.now() - shows[shows.length - 1].at > 500;
  });
}

// The input's attributes of the element holding the focus, or null when no peer has it.
function focusedPeer(page) {
  return page.evaluate(() => {
    const element = document.activeElement;
    if (!element || !element.dataset.nkbInput) return null;
    const attributes = {tag: element.tagName.toLowerCase()};
    for (const name of element.getAttributeNames()) {
      if (name !== 'style') attributes[name] = element.getAttribute(name);
    }
    return attributes;
  });
}

module.exports = {
  openEnginePage,
  heard,
  waitForCallbacks,
  engineText,
  raiseKeyboard,
  lowerKeyboard,
  focusField,
  recordConsole,
  keyboardCallbacks,
  waitForHeight,
  waitPastShowGrace,
  focusedPeer,
};
