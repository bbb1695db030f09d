// The configuration of a show request as the attributes of the element that the real bridge
// focuses: every code of the keyboard, return key and autofill types, capitalisation, correction,
// secure entry and the multi-line field, read back from the browser.
'use strict';

const assert = require('node:assert/strict');
const {test, useBrowser} = require('./support/fixture');
const {KeyboardType, LineType, AutocapitalizationType, ReturnKeyType, AutofillType, unknown} =
    require('./support/codes');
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
  [{keyboardType: KeyboardType.default}, {}],
  [{keyboardType: KeyboardType.asciiCapable}, {}],
  [{keyboardType: KeyboardType.decimalPad}, {inputmode: 'decimal'}],
  [{keyboardType: KeyboardType.url}, {inputmode: 'url'}],
  [{keyboardType: KeyboardType.numberPad}, {inputmode: 'numeric'}],
  [{keyboardType: KeyboardType.phonePad}, {inputmode: 'tel'}],
  [{keyboardType: KeyboardType.emailAddress}, {inputmode: 'email'}],
  [{keyboardType: unknown(KeyboardType)}, {inputmode: 'email'}],
  [{keyboardType: KeyboardType.numbersAndPunctuation}, {}],
  // Return keys.
  [{returnKeyType: ReturnKeyType.automatic, hasNext: true}, {enterkeyhint: 'next'}],
  [{returnKeyType: ReturnKeyType.go}, {enterkeyhint: 'go'}],
  [{returnKeyType: ReturnKeyType.send}, {enterkeyhint: 'send'}],
  [{returnKeyType: ReturnKeyType.search}, {enterkeyhint: 'search'}],
  [{returnKeyType: unknown(ReturnKeyType)}, {enterkeyhint: 'enter'}],
  // Multi-line fields; Return inserts a line break in the second, so its key is the plain one.
  [{lineType: LineType.multiLineSubmit}, {tag: 'textarea', type: undefined}],
  [
    {lineType: LineType.multiLineNewline},
    {tag: 'textarea', type: undefined, enterkeyhint: 'enter'},
  ],
  [
    {
      lineType: LineType.multiLineNewline,
      returnKeyType: ReturnKeyType.go,
      keyboardType: KeyboardType.emailAddress,
    },
    {
      tag: 'textarea',
      type: undefined,
      enterkeyhint: 'go',
      inputmode: 'email',
    }
  ],
  [{lineType: LineType.singleLine}, {}],
  // Capitalisation and correction; secure entry takes the suggestions away.
  [{autocapitalizationType: AutocapitalizationType.allCharacters}, {autocapitalize: 'characters'}],
  [{autocapitalizationType: AutocapitalizationType.words}, {autocapitalize: 'words'}],
  [{autocapitalizationType: unknown(AutocapitalizationType)}, {autocapitalize: 'words'}],
  [{autocapitalizationType: AutocapitalizationType.sentences}, {autocapitalize: 'sentences'}],
  [{autocapitalizationType: AutocapitalizationType.none}, {}],
  [{autocorrection: true}, {autocorrect: 'on', spellcheck: 'true'}],
  [{autocorrection: true, secure: true}, {type: 'password'}],
  [{secure: true}, {type: 'password'}],
  // Autofill types, each on an input of its own.
  [{autofillType: AutofillType.username}, {autocomplete: 'username'}],
  [
    {autofillType: AutofillType.password, secure: true},
    {autocomplete: 'current-password', type: 'password'},
  ],
  [
    {autofillType: AutofillType.newPassword, secure: true},
    {autocomplete: 'new-password', type: 'password'},
  ],
  [
    {autofillType: AutofillType.oneTimeCode, keyboardType: KeyboardType.numberPad},
    {autocomplete: 'one-time-code', inputmode: 'numeric'},
  ],
  [{autofillType: AutofillType.name}, {autocomplete: 'name'}],
  [{autofillType: AutofillType.givenName}, {autocomplete: 'given-name'}],
  [{autofillType: AutofillType.middleName}, {autocomplete: 'additional-name'}],
  [{autofillType: AutofillType.familyName}, {autocomplete: 'family-name'}],
  [{autofillType: AutofillType.location}, {autocomplete: 'street-address'}],
  [{autofillType: AutofillType.fullStreetAddress}, {autocomplete: 'street-address'}],
  [{autofillType: AutofillType.streetAddressLine1}, {autocomplete: 'address-line1'}],
  [{autofillType: AutofillType.streetAddressLine2}, {autocomplete: 'address-line2'}],
  [{autofillType: AutofillType.addressCity}, {autocomplete: 'address-level2'}],
  [{autofillType: AutofillType.addressState}, {autocomplete: 'address-level1'}],
  [{autofillType: AutofillType.addressCityAndState}, {autocomplete: 'address-level2'}],
  [{autofillType: AutofillType.countryName}, {autocomplete: 'country-name'}],
  [{autofillType: AutofillType.postalCode}, {autocomplete: 'postal-code'}],
  [{autofillType: AutofillType.telephoneNumber}, {autocomplete: 'tel'}],
  [{autofillType: unknown(AutofillType)}, {}],
  [{autofillType: AutofillType.none}, {}],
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
