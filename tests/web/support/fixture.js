// One loopback server per test file, and the file's tests once in each engine that NKB_BROWSERS
// names (all three by default): one browser per engine and file, a fresh phone page per test.
'use strict';

const nodeTest = require('node:test');
const {after, before, describe} = nodeTest;
const {launchBrowser, openPhonePage, selectedEngines} = require('./browser');
const {startServer} = require('./server');

const engines = selectedEngines();
const titles = {chromium: 'Chromium', firefox: 'Firefox', webkit: 'WebKit'};
// The engine whose tests run now (tests of a file run one after another); the first engine's for
// tests that node:test's own test() registered.
let engine = engines[0];
const fixtures = [];
const tests = [];

// The file's tests, in one suite per engine named for it ("in Firefox"), so that a failure names
// its engine. Registered once the file has declared them all.
function registerPerEngine() {
  for (const each of engines) {
    describe(`in ${titles[each]}`, () => {
      before(() => void (engine = each));
      after(() => Promise.all(fixtures.map((fixture) => fixture.closeBrowser(each))));
      const fileNotIn = Object.assign({}, ...fixtures.map((fixture) => fixture.notIn));
      for (const {name, options: {notIn = {}, ...options}, fn} of tests) {
        const skip = notIn[each] || fileNotIn[each];
        nodeTest(name, skip ? {...options, skip} : options, fn);
      }
    });
  }
}

// node:test's test(name, [options], fn), run in every engine. `options.notIn` names the engines
// where the test cannot run, each with the reason ({webkit: 'no touch events'}): it is skipped
// there, saying why.
function test(name, options, fn) {
  if (typeof options === 'function') [options, fn] = [{}, options];
  if (tests.length === 0) setImmediate(registerPerEngine);
  tests.push({name, options, fn});
}

// Registers the file's before/after hooks; `open(pagePath, beforeLoad)` gives a new phone page in
// the engine of the test that runs, `engine` names that engine. The pages are served under each
// name of `hosts` too (`origin(host)`; Chromium and Firefox only). `notIn` names the engines
// where none of the file's tests can run, as test()'s option does for one test.
function useBrowser({hosts = [], notIn = {}} = {}) {
  let server;
  const browsers = new Map();
  before(async () => {
    server = await startServer();
  });
  after(async () => {
    await Promise.all(engines.map((each) => fixture.closeBrowser(each)));
    await server?.close();
  });
  const fixture = {
    notIn,
    get engine() { return engine; },
    origin: (host) => host ? server.origin.replace('127.0.0.1', host) : server.origin,
    async open(pagePath, beforeLoad) {
      if (!browsers.has(engine)) browsers.set(engine, launchBrowser(engine, {server, hosts}));
      return openPhonePage(await browsers.get(engine), server.origin + pagePath, beforeLoad);
    },
    async closeBrowser(engine) {
      const browser = browsers.get(engine);
      browsers.delete(engine);
      await (await browser?.catch(() => null))?.close();
    },
  };
  fixtures.push(fixture);
  return fixture;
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
  test,
  useBrowser,
  openDevicePage,
  focusedElementState,
  calls,
  toolkitInput
};
