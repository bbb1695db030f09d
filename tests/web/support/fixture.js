// One loopback server and one headless browser per test file, and a fresh phone page per test.
'use strict';

const {after, before} = require('node:test');
const {hostSwitches, launchBrowser, openPhonePage} = require('./browser');
const {startServer} = require('./server');

// Registers the file's before/after hooks; `open(pagePath, beforeLoad)` gives a new phone page.
// The pages are served under each name of `hosts` too (`origin(host)`).
function useBrowser({hosts = []} = {}) {
  let server;
  let browser;
  before(async () => {
    server = await startServer();
    browser = await launchBrowser(hostSwitches(server.origin, hosts));
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });
  return {
    origin: (host) => host ? server.origin.replace('127.0.0.1', host) : server.origin,
    async open(
        pagePath,
        beforeLoad) { return openPhonePage(browser, server.origin + pagePath, beforeLoad); },
  };
}

// The device page of tests/web/pages, with the toolkit's inputs of `inputs` ({id: options})
// added and the first one focused unless `focus` is false.
async function openDevicePage(fixture, inputs, {focus = true, beforeLoad} = {}) {
  const page = await fixture.open('/tests/web/pages/device.html', beforeLoad);
  await page.evaluate((inputs, focus) => {
    const rules = {
      // The rules that the tests give inputs, by name (functions cannot cross into the page).
      digits: (text) => /[^0-9]/.test(text),
      oneAtSign: (text, input) => text.includes('@') && input.text.includes('@'),
      capitaliseWords: (text) => text.replace(/(^|\s)\p{Ll}/gu, (match) => match.toUpperCase()),
      noEmoji: (text) => /\p{Extended_Pictographic}/u.test(text),
      everything: () => true,
    };
    for (const [id, options] of Object.entries(inputs)) {
      toolkit.add(Number(id), {
        multiline: options.multiline,
        newlineInserts: options.newlineInserts,
        refuse: options.refuse && rules[options.refuse],
        writeBack: options.writeBack && rules[options.writeBack],
      });
    }
    if (focus) device.focus(Number(Object.keys(inputs)[0]));
  }, inputs, focus);
  return page;
}

// What the focused element shows: value and selection, or null when no peer has the focus.
function focusedElementState(page) {
  return page.evaluate(() => {
    const element = document.activeElement;
    if (!element || !element.dataset.nkbInput) return null;
    return {
      id: Number(element.dataset.nkbInput),
      value: element.value,
      start: element.selectionStart,
      end: element.selectionEnd
    };
  });
}

function calls(page, name) { return page.evaluate((name) => toolkit.calledWith(name), name); }

function toolkitInput(page, id) {
  return page.evaluate((id) => {
    const {text, start, end} = toolkit.inputs.get(id);
    return {text, start, end};
  }, id);
}

module.exports = {
  useBrowser,
  openDevicePage,
  focusedElementState,
  calls,
  toolkitInput
};
