// One keystroke relayed end to end, in the browser beside the native build: the same work as
// bench/keystroke.cpp (one character typed at the end of a text of N UTF-16 code units, validated,
// written back if needed and handed to the engine as UTF-8) measured natively with Google
// Benchmark and in headless Chromium through the web device, printed as a table with the ratio.
//
//   node bench/web/keystroke.js [--sizes=1000,10000,100000]
//   [--native=build/release/bench/bench_keystroke] node bench/web/keystroke.js
//   --profile=None/100000    where the browser's time goes
//
// bench/web/run builds what it needs first. The page's side and the two ways of pressing a key
// are described in keystroke.html.
'use strict';

const path = require('node:path');

const {launchBrowser} = require('../../tests/web/support/browser');
const {keysPerRound, openField, typeRounds, typeTrusted} = require('./field');
const {modes} = require('./modes');
const {runNative} = require('./native');
const {profile} = require('./profile');
const {startServer} = require('./server');
const {median} = require('./statistics');

const repository = path.resolve(__dirname, '..', '..');

function options() {
  const given = Object.fromEntries(process.argv.slice(2).map((argument) => {
    const [name, value] = argument.replace(/^--/, '').split('=');
    return [name, value];
  }));
  return {
    sizes: (given.sizes || '1000,10000,100000').split(',').map(Number),
    native: path.resolve(repository, given.native || 'build/release/bench/bench_keystroke'),
    profile: given.profile,
  };
}

// Per "mode/size", microseconds per key: the relay's best and median round, and the medians of the
// whole key and of the trusted keys' relay and whole key. Each size of each mode has a page of its
// own, as each native benchmark has a phone of its own.
async function runBrowser(sizes) {
  const server = await startServer();
  const browser = await launchBrowser();
  const figures = new Map();
  try {
    for (const mode of modes) {
      for (const size of sizes) {
        const page = await openField(browser, server.origin, mode, size);
        const keys = keysPerRound(size);
        const rounds = await typeRounds(page, mode.key, keys);
        const trusted = await typeTrusted(page, mode.key, keys);
        const perKey = (ms) => (ms * 1000) / keys;
        const relays = rounds.map((round) => perKey(round.relay));
        figures.set(`${mode.name}/${size}`, {
          best: Math.min(...relays),
          median: median(relays),
          whole: median(rounds.map((round) => perKey(round.whole))),
          trustedRelay: median(trusted.map((key) => key.relay * 1000)),
          trustedWhole: median(trusted.map((key) => key.whole * 1000)),
        });
        if (page.pageErrors.length) throw page.pageErrors[0];
        await page.close();
      }
    }
  } finally {
    await browser.close();
    await server.close();
  }
  return figures;
}

function printTable(sizes, native, browser) {
  const columns = [
    ['mode', 18],
    ['units', 7],
    ['native us', 10],
    ['browser us', 11],
    ['ratio', 6],
    ['median ratio', 13],
    ['whole key us', 13],
    ['trusted us', 11],
    ['trusted whole us', 17],
  ];
  const row = (cells) => cells.map((cell, i) => String(cell).padStart(columns[i][1])).join(' ');
  console.log(row(columns.map(([name]) => name)));
  for (const mode of modes) {
    for (const size of sizes) {
      const n = native.get(`${mode.name}/${size}`);
      const b = browser.get(`${mode.name}/${size}`);
      console.log(row([
        mode.name,
        size,
        n.best.toFixed(2),
        b.best.toFixed(2),
        (b.best / n.best).toFixed(2),
        (b.median / n.median).toFixed(2),
        b.whole.toFixed(1),
        b.trustedRelay.toFixed(1),
        b.trustedWhole.toFixed(1),
      ]));
    }
  }
  console.log([
    'native us: bench_keystroke\'s real time per keystroke, the best of 5 repetitions.',
    'browser us: from the start of beforeinput to the engine\'s onTextEditUpdate, the synthetic',
    '  key sequence in a loop, the best of the rounds of max(64, units / 1000) keys, each round',
    '  after a refill and one untimed key (as the native benchmark).',
    'ratio: browser / native; median ratio: the same with the medians of both.',
    'whole key us: the synthetic keys to the end of their input event, the browser\'s edit',
    '  included (median).',
    'trusted: CDP Input.insertText keys, each timed in the page (median): the relay and the whole',
    '  key, the browser\'s own edit and layout included.',
  ].join('\n'));
}

async function main() {
  const {sizes, native: executable, profile: profiled} = options();
  if (profiled) return profile(profiled);
  const native = runNative(executable, sizes);
  const browser = await runBrowser(sizes);
  printTable(sizes, native, browser);
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
