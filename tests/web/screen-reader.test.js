// What Orca reads of the bridge in Chromium, Firefox and WebKit (WebKitGTK, Safari's engine): the
// pages' accessibility trees through AT-SPI, on a private X server and session bus (Chromium in a
// window, where its tree reaches the bus, beside its DevTools tree that accessibility.test.js
// reads). Each browser opens
// tests/web/pages/screen-reader.html, where the test engine shows one field (and, for one, makes
// an announcement when the screen reader presses the page's button); the page's title says how
// far it got.
'use strict';

const assert = require('node:assert/strict');
const {after, before, test} = require('node:test');
const {startServer} = require('./support/server');
const {missing, startDesktop, openBrowser, readPage} = require('./support/desktop');
const {KeyboardType, LineType, AutofillType} = require('./support/codes');

const unavailable = missing();
let server;
let desktop;
before(async () => {
  if (unavailable) return;
  server = await startServer();
  desktop = await startDesktop();
});
after(async () => {
  await desktop?.stop();
  await server?.close();
});

// The field, and what the screen reader must find. The rectangle is
// in CSS pixels on the canvas, which lies at the page's top-left corner.
const fields = [
  {
    field: {
      config: {
        label: 'E-mail address',
        placeholder: 'name@example.com',
        keyboardType: KeyboardType.emailAddress,
      },
      text: 'ada@example.com',
      rect: {x: 20, y: 100, width: 300, height: 40},
      announce: 'Signed in',
    },
    reads: {roles: ['entry'], name: 'E-mail address', text: 'ada@example.com', multiLine: false},
  },
  {
    field: {
      config: {label: 'Password', autofillType: AutofillType.password, secure: true},
      text: 'hunter22',
      rect: {x: 40, y: 220, width: 200, height: 36},
    },
    reads: {roles: ['password text'], name: 'Password', multiLine: false},
    secure: true,
  },
  {
    field: {config: {label: 'Notes', lineType: LineType.multiLineNewline}, text: 'one\ntwo'},
    reads: {roles: ['entry', 'text'], name: 'Notes', text: 'one\ntwo', multiLine: true},
  },
];

function near(actual, expected, what) {
  for (const key of ['x', 'y', 'width', 'height']) {
    assert.ok(Math.abs(actual[key] - expected[key]) <= 1,
              `${what}: ${key} ${actual[key]} is not ${expected[key]}`);
  }
}

function checkField(page, {field, reads, secure}, what) {
  const focused = page.focused;
  assert.ok(focused, `${what}: a focused text field`);
  assert.ok(reads.roles.includes(focused.role), `${what}: role ${focused.role}`);
  assert.equal(focused.name, reads.name, what);
  assert.equal(focused.multiLine, reads.multiLine, what);
  if (secure) {
    assert.ok(!focused.text.includes(field.text) && /^[•●*]*$/u.test(focused.text),
              `${what}: the text shows as ${JSON.stringify(focused.text)}`);
  } else {
    assert.equal(focused.text, reads.text, what);
  }
  if (field.config.placeholder) assert.equal(focused.placeholder, field.config.placeholder, what);
  if (field.rect) {
    near(focused.bounds, field.rect, what);
  } else {
    const {x, y, width, height} = focused.bounds;
    assert.ok(x >= 0 && y >= 0 && width > 0 && height > 0,
              `${what}: ${JSON.stringify(focused.bounds)}`);
  }
  assert.equal(page.editables, 1, `${what}: only the field being edited is there to be found`);
}

for (const engine of ['chromium', 'firefox', 'webkit']) {
  test(`${engine}: Orca reads the field's label, kind, text and place, and the announcement`,
       {skip: unavailable || false}, async () => {
         for (const entry of fields) {
           const what = `${engine} ${entry.field.config.label}`;
           const url = `${server.origin}/tests/web/pages/screen-reader.html?field=` +
               encodeURIComponent(JSON.stringify(entry.field));
           const browser = openBrowser(desktop, engine, url);
           try {
             if (!entry.field.announce) {
               const [page] = await readPage(desktop, ['focused']);
               checkField(page, entry, what);
               continue;
             }
             // The announcement comes once the screen reader has read the field and presses the
             // page's button; it is read in the region, and then the region is empty again.
             const [page, announced, cleared] =
                 await readPage(desktop, ['focused', 'announced', 'cleared'], {press: 'Announce'});
             checkField(page, entry, what);
             assert.deepEqual(page.liveRegions, [{live: 'polite', texts: []}], what);
             assert.deepEqual(
                 announced.liveRegions, [{live: 'polite', texts: [entry.field.announce]}], what);
             assert.equal(announced.focused.name, entry.reads.name, `${what}: the focus stays`);
             assert.deepEqual(cleared.liveRegions, [{live: 'polite', texts: []}], what);
             assert.equal(cleared.focused.name, entry.reads.name, `${what}: the focus stays`);
           } finally {
             await browser.stop();
           }
         }
       });
}
