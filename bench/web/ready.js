// The time from `import('nkb')` to a ready bridge in headless Chromium, on a fresh page each run
// (the test server sends every file uncached: the package's modules and its wasm are fetched,
// compiled and started each time). Prints the median. Not a test.
//   node bench/web/ready.js [--runs=N]
'use strict';

const {launchBrowser} = require('../../tests/web/support/browser');
const testServer = require('../../tests/web/support/server');
const {median} = require('./statistics');

const runs = Number((process.argv.find((arg) => arg.startsWith('--runs=')) || '--runs=9').slice(7));

async function timeOnce(browser, origin) {
  const page = await browser.newPage();
  try {
    await page.goto(`${origin}/bench/web/ready.html`, {waitUntil: 'load'});
    return await page.evaluate(() => window.timeToReady());
  } finally {
    await page.close();
  }
}

async function main() {
  const server =
      await testServer.startServer({folders: ['bench/web/', 'examples/pixi/node_modules/nkb/']});
  const browser = await launchBrowser();
  try {
    const times = [];
    for (let run = 0; run < runs; ++run) times.push(await timeOnce(browser, server.origin));
    console.log(`import to ready: median ${median(times).toFixed(1)} ms over ${runs} runs (min ${
        Math.min(...times).toFixed(1)}, max ${Math.max(...times).toFixed(1)})`);
  } finally {
    await browser.close();
    await server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
