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

async function launchBrowser() {
  return puppeteer.launch({
    executablePath: process.env.NKB_CHROMIUM || '/usr/bin/chromium',
    headless: true,  // --headless=new
    args: ['--no-sandbox'],
  });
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
  openPhonePage,
  phone
};
