// Where the browser's time goes: Chrome's CPU profile (CDP Profiler) of the synthetic loop for one
// mode and size, as the functions with the most samples.
'use strict';

const {launchBrowser} = require('../../tests/web/support/browser');
const {keysPerRound, openField, typeRounds} = require('./field');
const {modes} = require('./modes');
const {startServer} = require('./server');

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
    const rounds = await typeRounds(page, mode.key, keysPerRound(Number(size)));
    const {profile} = await session.send('Profiler.stop');
    const keys = rounds.length * keysPerRound(Number(size));
    const relay = rounds.reduce((sum, round) => sum + round.relay, 0);
    const whole = rounds.reduce((sum, round) => sum + round.whole, 0);
    const {self, inclusive, total} = sampleCounts(profile);
    console.log(
        `${which}: ${keys} keys, relay ${(relay * 1000 / keys).toFixed(1)} us, whole ` +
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

module.exports = {profile};
