// One keystroke relayed end to end, in the browser beside the native build: the same work as
// bench/keystroke.cpp (one character typed at the end of a text of N UTF-16 code units, validated,
// written back if needed and handed to the engine as UTF-8) measured natively with Google
// Benchmark and in headless Chromium through the web device, printed as a table with the ratio.
//
//   node bench/web/keystroke.js [--sizes=1000,10000,100000] [--native=build/release/bench/bench_keystroke]
//   node bench/web/keystroke.js --profile=None/100000    where the browser's time goes
//
// bench/web/run builds what it needs first. The page's side and the two ways of pressing a key
// are described in keystroke.html.
'use strict';

const {execFileSync} = require('node:child_process');
const path = require('node:path');

const {launchBrowser, openPhonePage, phone} = require('../../tests/web/support/browser');
const {startServer} = require('./server');

const repository = path.resolve(__dirname, '..', '..');

// The modes of bench/keystroke.cpp, in its order (its benchmark's first argument).
const modes = [
  {name: 'None', configuration: '{}', fill: 'lorem ipsum ', key: 'x'},
  {name: 'Integer', configuration: '{"characterValidation":1}', fill: '1234567890', key: '5'},
  // A valid address has one at sign.
  {
    name: 'EmailAddress',
    configuration: '{"characterValidation":5}',
    fill: 'abc.def',
    key: 'g',
    patches: {1: '@'},
  },
  // At most one full stop: an occurrence condition over the whole text.
  {
    name: 'CustomOccurrences',
    configuration: String.raw`{"characterValidation":8,"characterValidatorJSON":"{\"rules\":[{\"conditions\":[{\"conditionOperator\":0,\"conditionIntValue1\":46},{\"conditionOperator\":18,\"conditionIntValue2\":1}],\"action\":1}]}"}`,
    fill: 'abc.def',
    key: 'g',
  },
];

// Keys typed between two refills, as the native benchmark keeps its text at its size.
const keysPerRound = 64;
// The synthetic loop runs at least this many rounds, and more until this much time was timed.
const minimumRounds = 10;
const minimumTimedMs = 300;
const maximumRounds = 400;
// Trusted keys are few: each costs a round trip to the driver.
const trustedRounds = 3;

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

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

// --- Native -------------------------------------------------------------------------------------

// Microseconds per keystroke, keyed "mode/size": {best, median} of five repetitions' means (real
// time). The best is the figure least disturbed by whatever else the machine runs.
function runNative(executable, sizes) {
  const output = execFileSync(executable, [
    `--benchmark_filter=^BM_KeystrokeRelayedEndToEnd/[0-9]+/(${sizes.join('|')})$`,
    '--benchmark_format=json',
    '--benchmark_repetitions=5',
  ], {encoding: 'utf8', maxBuffer: 16 << 20, stdio: ['ignore', 'pipe', 'inherit']});
  const repetitions = new Map();
  for (const run of JSON.parse(output).benchmarks) {
    if (run.run_type !== 'iteration') continue;
    if (run.time_unit !== 'us') throw new Error(`unexpected time unit ${run.time_unit}`);
    const [, mode, size] = run.run_name.split('/');
    const key = `${modes[Number(mode)].name}/${size}`;
    repetitions.set(key, [...(repetitions.get(key) || []), run.real_time]);
  }
  const figures = new Map();
  for (const [key, times] of repetitions) {
    figures.set(key, {best: Math.min(...times), median: median(times)});
  }
  return figures;
}

// --- Browser ------------------------------------------------------------------------------------

// A fresh page whose engine has shown the keyboard for `mode` on a text of `size` units, the caret
// at its end, with the soft keyboard up (as the native benchmark's phone after its show).
async function openField(browser, origin, mode, size) {
  const page = await openPhonePage(browser, `${origin}/bench/web/keystroke.html`);
  page.logged = [];
  page.on('console', (message) => page.logged.push(message.text()));
  await page.waitForFunction(() => bench.ready);
  if (!(await page.evaluate(() => crossOriginIsolated))) {
    throw new Error('the page is not cross-origin isolated: its clock is coarse');
  }
  await page.evaluate((mode, size) => {
    const text = bench.makeText(mode.fill, size, mode.patches || {});
    bench.show(text, mode.configuration);
  }, mode, size);
  await page.waitForFunction(() => bench.field() && document.activeElement === bench.field());
  await page.setViewport({...phone, height: phone.height - 300});
  await page.waitForFunction(() => bench.shows() > 0 && bench.showsText(bench.text));
  return page;
}

// {relay, whole} milliseconds of each round of the synthetic loop, after one round to warm up.
// Every key must reach the engine, or the figure would time something else. (The text need not
// grow by one per key: the custom rule set keeps one full stop of the text it is given, as on the
// native build.)
function typeRounds(page, key) {
  return page.evaluate(async (key, keysPerRound, minimumRounds, minimumTimedMs, maximumRounds) => {
    const rounds = [];
    let timed = 0;
    for (let round = -1; round < maximumRounds; ++round) {
      const updates = bench.updates();
      const times = bench.typeInLoop(key, keysPerRound);
      const problem = bench.keysNotRelayed(updates, keysPerRound);
      if (problem) throw new Error(`round ${round}: ${problem}`);
      await bench.refill();
      if (round < 0) continue;
      rounds.push(times);
      timed += times.whole;
      if (rounds.length >= minimumRounds && timed >= minimumTimedMs) break;
    }
    return rounds;
  }, key, keysPerRound, minimumRounds, minimumTimedMs, maximumRounds);
}

// {relay, whole} milliseconds of each trusted key (CDP Input.insertText), timed in the page.
async function typeTrusted(page, key) {
  const session = await page.createCDPSession();
  const times = [];
  for (let round = 0; round < trustedRounds; ++round) {
    await page.evaluate(() => bench.timeTrustedKeys());
    const updates = await page.evaluate(() => bench.updates());
    for (let i = 0; i < keysPerRound; ++i) await session.send('Input.insertText', {text: key});
    const seen = await page.evaluate(
        (updates, keysPerRound) =>
            ({problem: bench.keysNotRelayed(updates, keysPerRound), trusted: bench.trusted}),
        updates, keysPerRound);
    if (seen.problem) throw new Error(`trusted keys: ${seen.problem}`);
    if (seen.trusted.length !== keysPerRound) {
      throw new Error(`trusted keys: ${seen.trusted.length} of ${keysPerRound} timed`);
    }
    times.push(...seen.trusted);
    await page.evaluate(() => bench.refill());
  }
  await session.detach();
  return times;
}

async function runBrowser(sizes) {
  const server = await startServer();
  const browser = await launchBrowser();
  const figures = new Map();
  try {
    for (const mode of modes) {
      for (const size of sizes) {
        const page = await openField(browser, server.origin, mode, size);
        const rounds = await typeRounds(page, mode.key);
        const trusted = await typeTrusted(page, mode.key);
        const perKey = (ms) => (ms * 1000) / keysPerRound;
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

// --- The table ----------------------------------------------------------------------------------

function printTable(sizes, native, browser) {
  const columns = [
    ['mode', 18], ['units', 7], ['native us', 10], ['browser us', 11], ['ratio', 6],
    ['median ratio', 13], ['whole key us', 13], ['trusted us', 11], ['trusted whole us', 17],
  ];
  const row = (cells) => cells.map((cell, i) => String(cell).padStart(columns[i][1])).join(' ');
  console.log(row(columns.map(([name]) => name)));
  for (const mode of modes) {
    for (const size of sizes) {
      const n = native.get(`${mode.name}/${size}`);
      const b = browser.get(`${mode.name}/${size}`);
      console.log(row([
        mode.name, size, n.best.toFixed(2), b.best.toFixed(2), (b.best / n.best).toFixed(2),
        (b.median / n.median).toFixed(2), b.whole.toFixed(1), b.trustedRelay.toFixed(1),
        b.trustedWhole.toFixed(1),
      ]));
    }
  }
  console.log([
    'native us: bench_keystroke\'s real time per keystroke, the best of 5 repetitions.',
    'browser us: from the start of beforeinput to the engine\'s onTextEditUpdate, the synthetic',
    `  key sequence in a loop, the best of the rounds of ${keysPerRound} keys.`,
    'ratio: browser / native; median ratio: the same with the medians of both.',
    'whole key us: the synthetic keys to the end of their input event, the browser\'s edit',
    '  included (median).',
    'trusted: CDP Input.insertText keys, each timed in the page (median): the relay and the whole',
    '  key, the browser\'s own edit and layout included.',
  ].join('\n'));
}

// --- Where the time goes ------------------------------------------------------------------------

// Samples per function of a CPU profile: its own, and with its callees (counted once per sample
// however deep the recursion).
function sampleCounts(profile) {
  const byId = new Map(profile.nodes.map((node) => [node.id, node]));
  const label = (node) =>
      `${node.callFrame.functionName || '(anonymous)'} ${node.callFrame.url.split('/').pop()}`;
  const self = new Map();
  const inclusive = new Map();
  let total = 0;
  const visit = (node, open) => {
    const name = label(node);
    const inside = open.has(name) ? open : new Set([...open, name]);
    self.set(name, (self.get(name) || 0) + node.hitCount);
    total += node.hitCount;
    for (const held of inside) inclusive.set(held, (inclusive.get(held) || 0) + node.hitCount);
    for (const child of node.children || []) visit(byId.get(child), inside);
  };
  visit(profile.nodes[0], new Set());
  return {self, inclusive, total};
}

// The functions that took the most of the synthetic loop's time, by samples of Chrome's CPU
// profiler (self time: the function's own code, not its callees').
async function profile(which) {
  const [name, size] = which.split('/');
  const mode = modes.find((candidate) => candidate.name === name);
  if (!mode || !Number(size)) throw new Error(`--profile=<mode>/<size>, not ${which}`);
  const server = await startServer();
  const browser = await launchBrowser();
  try {
    const page = await openField(browser, server.origin, mode, Number(size));
    const session = await page.createCDPSession();
    await session.send('Profiler.enable');
    await session.send('Profiler.setSamplingInterval', {interval: 50});
    await session.send('Profiler.start');
    const rounds = await typeRounds(page, mode.key);
    const {profile} = await session.send('Profiler.stop');
    const keys = rounds.length * keysPerRound;
    const relay = rounds.reduce((sum, round) => sum + round.relay, 0);
    const whole = rounds.reduce((sum, round) => sum + round.whole, 0);
    const {self, inclusive, total} = sampleCounts(profile);
    console.log(`${which}: ${keys} keys, relay ${(relay * 1000 / keys).toFixed(1)} us, whole ` +
                `key ${(whole * 1000 / keys).toFixed(1)} us (profiled); ${total} samples`);
    const print = (title, counts) => {
      console.log(title);
      const top = [...counts.entries()].sort((a, b) => b[1] - a[1]).slice(0, 40);
      for (const [label, hits] of top) {
        console.log(`${((100 * hits) / total).toFixed(1).padStart(5)}%  ${label}`);
      }
    };
    print('self time (the function\'s own code):', self);
    print('total time (with what it calls):', inclusive);
  } finally {
    await browser.close();
    await server.close();
  }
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
