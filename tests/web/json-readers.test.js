// The web device's JSON reader (the page's JSON.parse, held to the toolkit's rules) against the
// table of JSON texts that the native reader answers in tests/json/: the same outcome for every
// text, valid or not.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {test, useBrowser} = require('./support/fixture');

const fixture = useBrowser();

// The table's cases as bytes (hex) and expected outcomes, as tests/json/JsonReaderCases.cpp reads
// them.
function tableCases() {
  const table = JSON.parse(
      fs.readFileSync(path.join(__dirname, '..', 'json', 'JsonReaderCases.json'), 'utf8'));
  return table.cases.map((entry) => {
    let bytes;
    if (entry.hex !== undefined) {
      bytes = Buffer.from(entry.hex, 'hex');
    } else if (entry.nest !== undefined) {
      const {open, inner, close, depth} = entry.nest;
      bytes = Buffer.from(open.repeat(depth) + inner + close.repeat(depth), 'utf8');
    } else {
      bytes = Buffer.from(entry.text, 'utf8');
    }
    const outcome = entry.outcome === '=' ? bytes.toString('utf8') : entry.outcome;
    return {group: entry.group, bytes, outcome};
  });
}

test('the page reader answers every text of the table as the native reader does', async () => {
  const cases = tableCases();
  assert.ok(cases.length > 0);
  const page = await fixture.open('/tests/web/pages/json.html');
  await page.waitForFunction(() => window.jsonReady === true);
  const answered = await page.evaluate(
      (hexTexts) => outcomes(hexTexts), cases.map((c) => c.bytes.toString('hex')));
  // Every mismatch at once, each with its group and the start of its text.
  const described = (outcomeOf) => cases.map(
      (c, i) => `#${i} ${c.group}: ${c.bytes.toString('utf8').slice(0, 60)} -> ${
          outcomeOf(c, i).slice(0, 200)}`);
  assert.deepEqual(described((c, i) => answered[i]), described((c) => c.outcome));
});
