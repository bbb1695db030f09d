// The keyboard traits as the DOM peer's attributes, read back from the browser.
'use strict';

const assert = require('node:assert/strict');
const {test, useBrowser, openDevicePage} = require('./support/fixture');

const fixture = useBrowser();

const defaults = {
  keyboardType: 0,
  autocorrectionType: 0,
  autocapitalizationType: 2,
  returnKeyType: 0,
  secureTextEntry: false,
  textContentType: null
};
const names = [
  'type', 'inputmode', 'enterkeyhint', 'autocapitalize', 'autocomplete', 'autocorrect', 'spellcheck'
];

// The attributes of input 1 after each traits change in `changes`, as the browser reports them.
function attributesAfter(page, changes) {
  return page.evaluate(
      (defaults, changes, names) => changes.map((change) => {
        device.setTraits(1, {...defaults, ...change});
        const element = device.peer(1).element;
        return Object.fromEntries(names.map((name) => [name, element.getAttribute(name)]));
      }),
      defaults, changes, names);
}

function column(attributes, name) { return attributes.map((each) => each[name]); }

test('keyboard types pick the input mode; the element stays a text input', async () => {
  const page = await openDevicePage(fixture, {1: {}});
  const attributes =
      await attributesAfter(page, Array.from({length: 12}, (_, keyboardType) => ({keyboardType})));
  assert.deepEqual(column(attributes, 'inputmode'), [
    'text',
    'text',
    'text',
    'url',
    'numeric',
    'tel',
    'text',
    'email',
    'decimal',
    'text',
    'search',
    'numeric',
  ]);
  assert.deepEqual(new Set(column(attributes, 'type')), new Set(['text']));
  // The selection stays readable whatever the keyboard: the caret can be mirrored.
  assert.equal(await page.evaluate(() => device.peer(1).element.selectionStart), 0);
});

test('return key types pick the enter key hint', async () => {
  const page = await openDevicePage(fixture, {1: {}});
  const attributes = await attributesAfter(
      page, Array.from({length: 12}, (_, returnKeyType) => ({returnKeyType})));
  assert.deepEqual(column(attributes, 'enterkeyhint'), [
    'enter',
    'go',
    'search',
    'go',
    'next',
    'go',
    'search',
    'send',
    'search',
    'done',
    'go',
    'next',
  ]);
});

test('every autofill content type has its autocomplete token', async () => {
  // The content types of the engine's autofill types 1..18, in that order.
  const tokens = {
    'username': 'username',
    'password': 'current-password',
    'new-password': 'new-password',
    'one-time-code': 'one-time-code',
    'name': 'name',
    'given-name': 'given-name',
    'middle-name': 'additional-name',
    'family-name': 'family-name',
    'location': 'street-address',
    'full-street-address': 'street-address',
    'street-address-line1': 'address-line1',
    'street-address-line2': 'address-line2',
    'address-city': 'address-level2',
    'address-state': 'address-level1',
    'address-city-and-state': 'address-level2',
    'country-name': 'country-name',
    'postal-code': 'postal-code',
    'telephone-number': 'tel',
  };
  const page = await openDevicePage(fixture, {1: {}});
  const contentTypes = [...Object.keys(tokens), null];
  const attributes =
      await attributesAfter(page, contentTypes.map((textContentType) => ({textContentType})));
  assert.deepEqual(column(attributes, 'autocomplete'), [...Object.values(tokens), 'off']);
});

test('capitalisation, correction and secure entry', async () => {
  const page = await openDevicePage(fixture, {1: {}});
  const attributes = await attributesAfter(page, [
    {autocapitalizationType: 0},
    {autocapitalizationType: 1},
    {autocapitalizationType: 2},
    {autocapitalizationType: 3},
    {autocorrectionType: 0},
    {autocorrectionType: 1},
    {autocorrectionType: 2},
    {secureTextEntry: true},
    {},
  ]);
  assert.deepEqual(
      column(attributes, 'autocapitalize').slice(0, 4),
      ['none', 'words', 'sentences', 'characters']);
  assert.deepEqual(
      attributes.slice(4, 7).map(({autocorrect, spellcheck}) => [autocorrect, spellcheck]),
      [[null, null], ['off', 'false'], ['on', 'true']]);
  assert.deepEqual(column(attributes, 'type').slice(7), ['password', 'text']);
});

test('a multi-line input is a textarea that takes the same attributes', async () => {
  const page = await openDevicePage(fixture, {1: {multiline: true}});
  const [attributes] = await attributesAfter(page, [{keyboardType: 7, returnKeyType: 9}]);
  assert.equal(await page.evaluate(() => device.peer(1).element.tagName), 'TEXTAREA');
  assert.equal(attributes.inputmode, 'email');
  assert.equal(attributes.enterkeyhint, 'done');
  assert.equal(attributes.type, null);
});

test('traits changed while focused keep the text and the selection', async () => {
  const page = await openDevicePage(fixture, {1: {}});
  const state = await page.evaluate((defaults) => {
    toolkit.setText(1, 'secret');
    toolkit.select(1, 2, 4);
    device.setTraits(1, {...defaults, secureTextEntry: true});
    const element = device.peer(1).element;
    return [element.type, element.value, element.selectionStart, element.selectionEnd];
  }, defaults);
  assert.deepEqual(state, ['password', 'secret', 2, 4]);
});
