// The pages that `scripts/run --web` serves (build/web/site/, as examples/build assembles it), as
// a browser loads them: every request they make is answered (their icons included), and nothing
// fails in their consoles.
'use strict';

const assert = require('node:assert/strict');
const {after, before, test} = require('node:test');
const {launchBrowser, openPhonePage} = require('./support/browser');
const {startServer} = require('./support/server');

const site = '/build/web/site/';
// Each page, and what says it has started.
const pages = [
  ['index.html', 'document.readyState === "complete"'],
  ['playground/index.html', 'window.playground && playground.ready'],
  ['examples/phaser/index.html', 'window.nkbExample && nkbExample.bridge !== null'],
  ['examples/pixi/index.html', 'window.nkbExample && nkbExample.bridge !== null'],
];

let server;
let browser;
before(async () => {
  server = await startServer({folders: [site]});
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

test('every page of the site loads all it asks for, its icon included', async () => {
  for (const [path, started] of pages) {
    const failures = [];
    let iconAnswer;
    const page = await openPhonePage(browser, server.origin + site + path, (page) => {
      // The browser asks for the page's icon (or /favicon.ico without one) on its own.
      iconAnswer = page.waitForResponse(
          (response) => /(icon\.svg|favicon\.ico)$/.test(new URL(response.url()).pathname));
      iconAnswer.catch(() => {});  // never asked for: the page has its icon in itself
      page.on('requestfailed', (request) => failures.push(`${request.url()} failed`));
      page.on('response', (response) => {
        if (response.status() >= 400) failures.push(`${response.url()} ${response.status()}`);
      });
      page.on('console', (message) => {
        if (message.type() === 'error') failures.push(`console: ${message.text()}`);
      });
    });
    await page.waitForFunction(started);
    const icon = await page.evaluate(() => document.querySelector('link[rel~="icon"]')?.href);
    // An icon in the page itself (a data: URL) is asked of no server.
    if (!icon || !icon.startsWith('data:')) {
      const answer = await iconAnswer;
      assert.equal(answer.status(), 200, `${path}: ${answer.url()}`);
    }
    assert.deepEqual(failures, [], path);
    await page.close();
  }
});
