// The browsers that the tests drive, one page API for all three engines: Debian's Chromium
// (puppeteer-core over CDP, pages emulating a phone), Firefox ESR (puppeteer-core over WebDriver
// BiDi, headless) and WebKitGTK (WebKitWebDriver over W3C WebDriver, see webkit.js).
'use strict';

const puppeteer = require('puppeteer-core');
const {launchWebKit} = require('./webkit');

const phone = {
  width: 390,
  height: 844,
  deviceScaleFactor: 3,
  isMobile: true,
  hasTouch: true
};

const allEngines = ['chromium', 'firefox', 'webkit'];

// The engines to run, from NKB_BROWSERS ("chromium", "firefox,webkit", ...; all by default).
function selectedEngines() {
  const wanted = (process.env.NKB_BROWSERS || allEngines.join(','))
                     .split(/[\s,]+/)
                     .filter((name) => name !== '');
  const unknown = wanted.filter((name) => !allEngines.includes(name));
  if (unknown.length > 0) {
    throw new Error(`NKB_BROWSERS: unknown engine ${unknown.join(', ')} (known: ${allEngines})`);
  }
  return wanted;
}

// Chromium's switches that serve `origin` (http://127.0.0.1:port) under each name of `hosts` as
// well, a secure context as the loopback address is: the names resolve to the loopback address.
function hostSwitches(origin, hosts) {
  if (hosts.length === 0) return [];
  const {port} = new URL(origin);
  return [
    '--host-resolver-rules=' + hosts.map((host) => `MAP ${host} 127.0.0.1`).join(', '),
    '--unsafely-treat-insecure-origin-as-secure=' +
        hosts.map((host) => `http://${host}:${port}`).join(','),
  ];
}

// Firefox's preferences for the same: the names resolve to the loopback address, and their
// origins count as secure.
function hostPreferences(origin, hosts) {
  if (hosts.length === 0) return {};
  const {port} = new URL(origin);
  return {
    'network.dns.localDomains': hosts.join(','),
    'dom.securecontext.allowlist': hosts.map((host) => `${host}:${port}`).join(','),
  };
}

// Starts `engine`'s browser for pages of `server` (see server.js), which also answers under each
// name of `hosts`. `args`: more of Chromium's switches. Resolves to a browser whose newPage()
// gives a page with puppeteer's Page API (the part of it the tests use) and `engine` set.
async function launchBrowser(engine = 'chromium', {server, hosts = [], args = []} = {}) {
  let browser;
  if (engine === 'chromium') {
    browser = await puppeteer.launch({
      executablePath: process.env.NKB_CHROMIUM || '/usr/bin/chromium',
      headless: true,  // --headless=new
      args: ['--no-sandbox', ...(server ? hostSwitches(server.origin, hosts) : []), ...args],
    });
  } else if (engine === 'firefox') {
    browser = await puppeteer.launch({
      browser: 'firefox',
      executablePath: process.env.NKB_FIREFOX || '/usr/bin/firefox-esr',
      headless: true,
      // Lets a test's script run in the browser's own chrome window, where Firefox's
      // TextInputProcessor composes as a native input method does.
      args: ['--remote-allow-system-access'],
      extraPrefsFirefox: server ? hostPreferences(server.origin, hosts) : {},
    });
  } else if (engine === 'webkit') {
    if (hosts.length > 0) throw new Error('WebKit pages are served on the loopback address only');
    browser = await launchWebKit({server});
  } else {
    throw new Error(`unknown engine ${engine}`);
  }
  browser.engine = engine;
  return browser;
}

// A new page at `url` in the shape of a phone: Chromium emulates one (viewport, pixel ratio,
// touch, mobile); Firefox takes the viewport and the pixel ratio; WebKit sizes its window (at
// least the width its window allows, pixel ratio 1). `beforeLoad(page)` may install scripts that
// run before the page's own (page.evaluateOnNewDocument).
async function openPhonePage(browser, url, beforeLoad) {
  const page = await browser.newPage();
  page.engine = browser.engine;
  if (browser.engine !== 'chromium') {
    // Touch and mobile emulation are Chromium's; Firefox reloads the page to change its touch
    // points, which would lose the page's state at the first keyboard.
    const setViewport = page.setViewport.bind(page);
    page.setViewport = ({hasTouch, isMobile, ...viewport}) => setViewport(viewport);
  }
  await page.setViewport(phone);
  const errors = [];
  page.on('pageerror', (error) => errors.push(error));
  page.pageErrors = errors;
  if (beforeLoad) await beforeLoad(page);
  await page.goto(url, {waitUntil: 'load'});
  return page;
}

// The file name of a screenshot `name` (a .png) taken of `page`: Chromium's under the name
// itself, the other engines' beside it ("-firefox.png").
function screenshotName(page, name) {
  return page.engine && page.engine !== 'chromium' ? name.replace(/\.png$/, `-${page.engine}.png`) :
                                                      name;
}

module.exports = {
  allEngines,
  screenshotName,
  selectedEngines,
  launchBrowser,
  hostSwitches,
  openPhonePage,
  phone
};
