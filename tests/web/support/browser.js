// Debian's Chromium, headless, driven by puppeteer-core, with pages that emulate a phone.
'use strict';

const puppeteer = require('puppeteer-core');

const phone = {
  width: 390,
  height: 844,
  deviceScaleFactor: 3,
  isMobile: true,
  hasTouch: true
};

// `args`: more of Chromium's switches.
async function launchBrowser(args = []) {
  return puppeteer.launch({
    executablePath: process.env.NKB_CHROMIUM || '/usr/bin/chromium',
    headless: true,  // --headless=new
    args: ['--no-sandbox', ...args],
  });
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

// A new page with phone emulation at `url`. `beforeLoad(page)` may install scripts that run
// before the page's own (page.evaluateOnNewDocument).
async function openPhonePage(browser, url, beforeLoad) {
  const page = await browser.newPage();
  await page.setViewport(phone);
  const errors = [];
  page.on('pageerror', (error) => errors.push(error));
  page.pageErrors = errors;
  if (beforeLoad) await beforeLoad(page);
  await page.goto(url, {waitUntil: 'load'});
  return page;
}

module.exports = {
  launchBrowser,
  hostSwitches,
  openPhonePage,
  phone
};
