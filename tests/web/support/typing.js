// Typing into the real bridge's page as a phone's user does, and reading back what the page and
// the engine hold.
'use strict';

const assert = require('node:assert/strict');
const {heard} = require('./engine');

// What the focused input shows: tag, value and selection; null when no input has the focus.
function shownInput(page) {
  return page.evaluate(() => {
    const element = document.activeElement;
    if (!element || !element.dataset.nkbInput) return null;
    return {
      tag: element.tagName,
      text: element.value,
      start: element.selectionStart,
      end: element.selectionEnd
    };
  });
}

// Waits until the engine's latest text is `text`; resolves to {text, start, end}. A text that
// never comes fails with what the engine heard last.
async function engineTextBecomes(page, text) {
  try {
    await page.waitForFunction((text) => {
      const updates = engine.calls('onTextEditUpdate');
      return updates.length > 0 && updates[updates.length - 1].text === text;
    }, {timeout: 5000}, text);
  } catch {
    const updates = await heard(page, 'onTextEditUpdate');
    assert.fail(
        `the engine never heard ${JSON.stringify(text)}; last: ` +
        JSON.stringify(updates[updates.length - 1]));
  }
  const updates = await heard(page, 'onTextEditUpdate');
  const last = updates[updates.length - 1];
  return {text: last.text, start: last.values[0], end: last.values[1]};
}

// The reasons of every onEditRefused heard so far.
async function refusals(page) {
  return (await heard(page, 'onEditRefused')).map((call) => call.values[0]);
}

// The callbacks heard so far, by name only, in order; `names` picks which.
function callbackNames(page, names) {
  return page.evaluate(
      (names) => engine.heard.map((call) => call.callback).filter((name) => names.includes(name)),
      names);
}

// The engine's calls with texts given as raw bytes (UTF-8 or not), and a configuration given as
// raw bytes too (JSON or not; null for none): what engine.show and engine.update cannot send.
function sendRaw(page, call, {textBytes, start = 0, end = 0, configurationBytes = null}) {
  return page.evaluate((call, textBytes, start, end, configuration) => {
    const bytes = (values) => {
      const pointer = Module._malloc(values.length + 1);
      Module.HEAPU8.set(values, pointer);
      Module.HEAPU8[pointer + values.length] = 0;
      return pointer;
    };
    const text = bytes(textBytes);
    const json = configuration === null ? 0 : bytes(configuration);
    if (call === 'show')
      Module._nkb_showKeyboard(text, start, end, json);
    else
      Module._nkb_updateTextEdit(text, start, end);
    Module._free(text);
    if (json) Module._free(json);
  }, call, textBytes, start, end, configurationBytes);
}

// The system log as the page's console shows it, line by line from now on.
function collectLog(page) {
  const lines = [];
  page.on('console', (message) => lines.push(message.text()));
  return lines;
}

// The bytes of `text` in UTF-8.
function utf8(text) { return [...Buffer.from(text, 'utf8')]; }

module.exports = {
  utf8,
  shownInput,
  engineTextBecomes,
  refusals,
  callbackNames,
  sendRaw,
  collectLog,
};
