// The configuration of a show request as the attributes of the element that the real bridge
// focuses: every code of the keyboard, return key and autofill types, capitalisation, correction,
// secure entry and the multi-line field, read back from the browser.
'use strict';

const assert = require('node:assert/strict');
const {test, useBrowser} = require('./support/fixture');
const {openEnginePage, raiseKeyboard, focusedPeer, recordConsole} = require('./support/engine');

const fixture = useBrowser();

// What a configuration that sets nothing gives: a single-line text input, the Done key, no
// capitalisation, no correction and no autofill.
const plain = {
  'tag': 'input',
  'type': 'text',
  'inputmode': 'text',
  'enterkeyhint': 'done',
  'autocapitalize': 'none',
  'autocomplete': 'off',
  'autocorrect': 'off',
  'spellcheck': 'false',
};

// [configuration, the attributes that differ from `plain`], shown in this order on one page: an
// unknown keyboard or capitalisation code keeps what the row before set.
const rows = [
  // Keyboard types.
  [{keyboardType: 0}, {}],
  [{keyboardType: 1}, {}],
  [{keyboardType: 2}, {inputmode: 'decimal'}],
  [{keyboardType: 3}, {inputmode: 'url'}],
  [{keyboardType: 4}, {inputmode: 'numeric'}],
  [{keyboardType: 5}, {inputmode: 'tel'}],
  [{keyboardType: 6}, {inputmode: 'email'}],
  [{keyboardType: 8}, {inputmode: 'email'}],
  [{keyboardType: 7}, {}],
  // Return keys.
  [{returnKeyType: 0, hasNext: true}, {enterkeyhint: 'next'}],
  [{returnKeyType: 1}, {enterkeyhint: 'go'}],
  [{returnKeyType: 2}, {enterkeyhint: 'send'}],
  [{returnKeyType: 3}, {enterkeyhint: 'search'}],
  [{returnKeyType: 4}, {enterkeyhint: 'enter'}],
  // Multi-line fields; Return inserts a line break in the second, so its key is the plain one.
  [{lineType: 1}, {tag: 'textarea', type: undefined}],
  [{lineType: 2}, {tag: 'textarea', type: undefined, enterkeyhint: 'enter'}],
  [
    {lineType: 2, returnKeyType: 1, keyboardType: 6}, {
      tag: 'textarea',
      type: undefined,
      enterkeyhint: 'go',
      inputmode: 'email',
    }
  ],
  [{lineType: 0}, {}],
  // Capitalisation and correction; secure entry takes the suggestions away.
  [{autocapitalizationType: 1}, {autocapitalize: 'characters'}],
  [{autocapitalizationType: 2}, {autocapitalize: 'words'}],
  [{autocapitalizationType: 4}, {autocapitalize: 'words'}],
  [{autocapitalizationType: 3}, {autocapitalize: 'sentences'}],
  [{autocapitalizationType: 0}, {}],
  [{autocorrection: true}, {autocorrect: 'on', spellcheck: 'true'}],
  [{autocorrection: true, secure: true}, {type: 'password'}],
  [{secure: true}, {type: 'password'}],
  // Autofill types, each on an input of its own.
  [{autofillType: 1}, {autocomplete: 'username'}],
  [{autofillType: 2, secure: true}, {autocomplete: 'current-password', type: 'password'}],
  [{autofillType: 3, secure: true}, {autocomplete: 'new-password', type: 'password'}],
  [{autofillType: 4, keyboardType: 4}, {autocomplete: 'one-time-code', inputmode: 'numeric'}],
  [{autofillType: 5}, {autocomplete: 'name'}],
  [{autofillType: 6}, {autocomplete: 'given-name'}],
  [{autofillType: 7}, {autocomplete: 'additional-name'}],
  [{autofillType: 8}, {autocomplete: 'family-name'}],
  [{autofillType: 9}, {autocomplete: 'street-address'}],
  [{autofillType: 10}, {autocomplete: 'street-address'}],
  [{autofillType: 11}, {autocomplete: 'address-line1'}],
  [{autofillType: 12}, {autocomplete: 'address-line2'}],
  [{autofillType: 13}, {autocomplete: 'address-level2'}],
  [{autofillType: 14}, {autocomplete: 'address-level1'}],
  [{autofillType: 15}, {autocomplete: 'address-level2'}],
  [{autofillType: 16}, {autocomplete: 'country-name'}],
  [{autofillType: 17}, {autocomplete: 'postal-code'}],
  [{autofillType: 18}, {autocomplete: 'tel'}],
  [{autofillType: 19}, {}],
  [{autofillType: 0}, {}],
];

// Shows `configuration` with a text of its own and resolves to the attributes of the element
// holding the focus once it shows that text: the bridge has then applied the configuration.
async function attributesAfterShowing(page, configuration, text) {
  await page.evaluate(
      (text, configuration) => engine.show(text, 0, 0, configuration), text, configuration);
  await page.waitForFunction(
      (text) => document.activeElement && document.activeElement.value === text, {}, text);
  const attributes = await focusedPeer(page);
  delete attributes.tabindex;
  delete attributes['data-nkb-input'];
  return attributes;
}

test('every configuration reads back as the focused element\'s attributes', async () => {
  const page = await openEnginePage(fixture, recordConsole);
  await raiseKeyboard(page);
  const seen = [];
  const expected = [];
  for (const [index, [configuration, differences]] of rows.entries()) {
    const attributes = await attributesAfterShowing(page, configuration, `row ${index}`);
    seen.push([configuration, attributes]);
    const wanted = {...plain, ...differences};
    if (wanted.type === undefined) delete wanted.type;
    expected.push([configuration, wanted]);
  }
  assert.deepEqual(seen, expected);
  assert.ok(page.consoleLines.includes('Unknown type: 19'));
  assert.deepEqual(page.pageErrors, []);
});
