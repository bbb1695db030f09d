// The benchmark's page (keystroke.html) driven from node: a field filled through the engine, and
// keys typed into it in rounds, each round checked to have reached the engine.
'use strict';

const {openPhonePage, phone} = require('../../tests/web/support/browser');

// Keys typed between two refills for a text of `size` units, as the native benchmark resets its
// text: every 64 keys, or after a thousandth of the text's length when that is more.
function keysPerRound(size) {
  return Math.max(64, Math.floor(size / 1000));
}
// The synthetic loop runs at least this many rounds, and more until this much time was timed.
const minimumRounds = 10;
const minimumTimedMs = 300;
const maximumRounds = 400;
// Trusted keys are few: each costs a round trip to the driver.
const trustedRounds = 3;

// A fresh page whose engine has shown the keyboard for `mode` on a text of `size` units, the caret
// at its end, with the soft keyboard up (as the native benchmark's phone after its show).
async function openField(browser, origin, mode, size) {
  const page = await openPhonePage(browser, `${origin}/bench/web/keystroke.html`);
  await page.waitForFunction(() => bench.ready);
  if (!(await page.evaluate(() => crossOriginIsolated))) {
    throw new Error('the page is not cross-origin isolated: its clock is coarse');
  }
  await page.evaluate((mode, size) => {
    const text = bench.makeText(mode.fill, size, mode.patches || {});
    bench.show(text, mode.configuration, mode.key);
  }, mode, size);
  await page.waitForFunction(() => bench.field() && document.activeElement === bench.field());
  await page.setViewport({...phone, height: phone.height - 300});
  await page.waitForFunction(() => bench.shows() > 0 && bench.showsText(bench.engineText));
  await page.evaluate(() => bench.warmUp());
  return page;
}

// {relay, whole} milliseconds of each round of the synthetic loop of `keys` keys, after one round
// to warm up; each round starts after a refill and its untimed key.
// Every key must reach the engine, or the figure would time something else. (The text need not
// grow by one per key: the custom rule set keeps one full stop of the text it is given, as on the
// native build.)
function typeRounds(page, key, keysPerRound) {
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
async function typeTrusted(page, key, keysPerRound) {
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

module.exports = {
  keysPerRound,
  openField,
  typeRounds,
  typeTrusted
};
