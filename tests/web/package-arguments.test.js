// The npm package's checks of what a game passes (no browser): the installed package's bridge
// object on a recording stand-in for the wasm program. Every wrong value throws a TypeError that
// names the key at once, before anything reaches the C interface; right values reach it with the
// C meaning.
'use strict';

const assert = require('node:assert/strict');
const path = require('node:path');
const {pathToFileURL} = require('node:url');
const {test} = require('node:test');

const installed = path.resolve(__dirname, '..', '..', 'examples', 'pixi', 'node_modules', 'nkb');

function load() {
  return import(pathToFileURL(path.join(installed, 'index.js')).href);
}

// The C functions the bridge calls, recorded with their texts read back from the stand-in memory.
function recordingModule() {
  const texts = new Map();
  let next = 8;
  const calls = [];
  const text = (pointer) => texts.get(pointer);
  return {
    calls,
    lengthBytesUTF8: (value) => Buffer.byteLength(value),
    _malloc: () => (next += 8),
    _free: (pointer) => texts.delete(pointer),
    stringToUTF8: (value, pointer) => texts.set(pointer, value),
    _nkb_showKeyboard: (t, s, e, json) =>
        calls.push(['show', text(t), s, e, JSON.parse(text(json))]),
    _nkb_updateTextEdit: (t, s, e) => calls.push(['update', text(t), s, e]),
    _nkb_setTextFieldRect: (...rect) => calls.push(['rect', ...rect]),
    _nkb_saveCredentials: (t) => calls.push(['save', text(t)]),
    _nkb_announce: (t) => calls.push(['announce', text(t)]),
    _nkb_hideKeyboard: () => calls.push(['hide']),
    _nkb_module_stop: () => calls.push(['stop']),
  };
}

async function bridgeOnRecorder() {
  const {KeyboardBridge} = await load();
  const module = recordingModule();
  return {bridge: KeyboardBridge._create(module, () => {}), calls: module.calls};
}

test('wrong arguments throw a TypeError naming the key, and call nothing', async () => {
  const {bridge, calls} = await bridgeOnRecorder();
  const cases = [
    [() => bridge.show({text: 5}), /^nkb: show\(\): text must be a string; got 5$/],
    [() => bridge.show({txt: 'a'}), /show\(\) has no key "txt"/],
    [() => bridge.show({selectionStart: 1.5}), /selectionStart must be an integer/],
    [
      () => bridge.show({rect: {x: 0, y: 0, width: NaN, height: 1}}), /rect\.width must be a finite/
    ],
    [() => bridge.show({rect: {x: 0, y: 0, width: 10}}), /rect\.height must be a finite/],
    [() => bridge.show({rect: [0, 0, 1, 1]}), /rect must be an object; got an array/],
    [
      () => bridge.show({config: {characterValidation: 'EmailAddress'}}),
      /config\.characterValidation must be one of .*'emailAddress'/
    ],
    [() => bridge.show({config: {keyboardType: 'email'}}), /config\.keyboardType must be one of/],
    [() => bridge.show({config: {secure: 'yes'}}), /config\.secure must be true or false/],
    [
      () => bridge.show({config: {characterLimit: -1}}), /config\.characterLimit must be an integer/
    ],
    [() => bridge.show({config: {lineType: 1.5}}), /config\.lineType must be an integer/],
    [() => bridge.show({config: {bogus: 1}}), /config has no key "bogus"; it takes keyboardType/],
    [
      () => bridge.show({config: {characterValidatorJSON: {rules: [{action: 'deny'}]}}}),
      /config\.characterValidatorJSON\.rules\[0\]\.action must be one of 'allow'/
    ],
    [
      () => bridge.show({config: {characterValidatorJSON: {rules: [{conditions: [{op: 1}]}]}}}),
      /rules\[0\]\.conditions\[0\] has no key "op"/
    ],
    [
      () => bridge.show({config: {characterValidatorJSON: '{"rules": ['}}),
      /config\.characterValidatorJSON must be a rule set object or its JSON text; got text that is not JSON/
    ],
    [
      () => bridge.show({config: {characterValidatorJSON: '[1]'}}),
      /config\.characterValidatorJSON must be an object; got an array/
    ],
    [() => bridge.update({}), /^nkb: update\(\): text must be a string; got undefined$/],
    [() => bridge.saveCredentials(null), /^nkb: saveCredentials\(\): domain must be a string/],
    [() => bridge.show({config: {label: 7}}), /^nkb: show\(\): config\.label must be a string/],
    [() => bridge.show({config: {placeholder: null}}), /config\.placeholder must be a string/],
    [() => bridge.announce(), /^nkb: announce\(\): message must be a string; got undefined$/],
    [
      () => bridge.setFieldRect({x: 0, y: 0, width: 1, height: Infinity}),
      /^nkb: setFieldRect\(\): rect\.height/
    ],
    [() => bridge.on('texted', () => {}), /^nkb: on\(\): the event type must be .*'textedit'/],
    [() => bridge.on('textedit', 'listener'), /the listener must be a function/],
  ];
  for (const [call, message] of cases) {
    assert.throws(
        call, (error) => error instanceof TypeError && message.test(error.message), message.source);
  }
  assert.deepEqual(calls, []);
});

test('a rule set given as JSON text is refused exactly as the same object is', async () => {
  const {bridge, calls} = await bridgeOnRecorder();
  const wrongRuleSets = [
    {rules: [{action: 'deny'}]},
    {rules: [{conditions: [{conditionOperator: 'characterIs'}]}]},
    {rules: {}},
    {otherCharacterActionIntValue: 1.5},
    {other: 1},
  ];
  const thrown = (characterValidatorJSON) => {
    try {
      bridge.show({config: {characterValidatorJSON}});
    } catch (error) {
      return `${error.name}: ${error.message}`;
    }
    return null;
  };
  for (const ruleSet of wrongRuleSets) {
    const asObject = thrown(ruleSet);
    assert.match(asObject ?? '', /^TypeError: nkb: show\(\): config\.characterValidatorJSON/);
    assert.equal(thrown(JSON.stringify(ruleSet)), asObject);
  }
  assert.deepEqual(calls, []);
});

test(
    'a show reaches C with its codes as numbers, its rule set as JSON and its rect in pixels; ' +
        'an announcement with its message',
    async () => {
      const {bridge, calls} = await bridgeOnRecorder();
      globalThis.devicePixelRatio = 2;
      try {
        bridge.show({
          text: 'a\uD800b',
          selectionStart: 1,
          config: {
            characterValidation: 'custom',
            keyboardType: 7,
            lineType: 'multiLineNewline',
            autofillType: 'oneTimeCode',
            characterLimit: 3,
            secure: false,
            label: 'Code',
            placeholder: '6 digits',
            characterValidatorJSON: {
              rules: [{
                conditions: [{
                  conditionOperator: 'characterInRangeInclusive',
                  conditionIntValue1: 48,
                  conditionIntValue2: 57
                }],
                action: 'allow'
              }],
              otherCharacterAction: 'block',
            },
          },
          rect: {x: 10.25, y: 20, width: 100, height: 30.5},
        });
        bridge.show();
        bridge.show({config: {characterValidatorJSON: '{"otherCharacterAction": "block"}'}});
        bridge.announce('Signed in');
      } finally {
        delete globalThis.devicePixelRatio;
      }
      assert.deepEqual(calls, [
        ['rect', 21, 40, 200, 61],
        [
          'show', 'a\uFFFDb', 1, 1, {
            characterValidation: 8,
            keyboardType: 7,
            lineType: 2,
            autofillType: 4,
            characterLimit: 3,
            secure: false,
            label: 'Code',
            placeholder: '6 digits',
            characterValidatorJSON: JSON.stringify({
              rules: [{
                conditions:
                    [{conditionOperator: 5, conditionIntValue1: 48, conditionIntValue2: 57}],
                action: 0
              }],
              otherCharacterAction: 1,
            }),
          }
        ],
        ['rect', 0, 0, 0, 0],
        ['show', '', 0, 0, {}],
        ['rect', 0, 0, 0, 0],
        ['show', '', 0, 0, {characterValidatorJSON: '{"otherCharacterAction":1}'}],
        ['announce', 'Signed in'],
      ]);
    });

test('events reach listeners as plain objects; a throwing listener stops no other', async () => {
  const {bridge} = await bridgeOnRecorder();
  const heard = [];
  const thrown = [];
  const failing = () => {
    throw new Error('game bug');
  };
  // The page's reportError: the listener's error, as the page's uncaught error.
  globalThis.reportError = (error) => thrown.push(error.message);
  try {
    bridge.on('textedit', failing).on('textedit', (event) => heard.push(event));
    bridge.on('height', (event) => heard.push(event));
    bridge._emit('textedit', {text: 'ab', selectionStart: 2, selectionEnd: 2});
    bridge._emit('height', {height: 900});
    bridge.off('textedit', failing);
    bridge._emit('textedit', {text: 'a', selectionStart: 1, selectionEnd: 1});
  } finally {
    delete globalThis.reportError;
  }
  assert.deepEqual(heard, [
    {text: 'ab', selectionStart: 2, selectionEnd: 2},
    {height: 900},
    {text: 'a', selectionStart: 1, selectionEnd: 1},
  ]);
  assert.deepEqual(thrown, ['game bug']);
  assert.equal(bridge.keyboardHeight, 900);
});

test('a destroyed bridge does nothing and says so once', async () => {
  const {bridge, calls} = await bridgeOnRecorder();
  const warnings = [];
  const warn = console.warn;
  console.warn = (line) => warnings.push(line);
  try {
    bridge.destroy();
    bridge.show({text: 'a'});
    bridge.hide();
    bridge._emit('show', {});
  } finally {
    console.warn = warn;
  }
  assert.deepEqual(calls, [['stop']]);
  assert.equal(bridge.active, false);
  assert.deepEqual(warnings, ['nkb: show() on a destroyed bridge does nothing']);
  // Wrong arguments still throw: the game's mistake is reported even then.
  assert.throws(() => bridge.show({text: 1}), TypeError);
});

test('applyTextDelta replaces the range, and refuses a delta that does not fit', async () => {
  const {applyTextDelta} = await import(pathToFileURL(path.join(installed, 'index.js')).href);
  const delta = (start, end, replacement) =>
      ({start, end, replacement, selectionStart: 0, selectionEnd: 0});
  assert.equal(applyTextDelta('a\uD83D\uDE00c', delta(1, 3, 'b')), 'abc');
  assert.equal(applyTextDelta('', delta(0, 0, 'x')), 'x');
  assert.equal(applyTextDelta('abc', delta(3, 3, '')), 'abc');
  for (const [start, end] of [[-1, 0], [2, 1], [0, 4]]) {
    assert.throws(() => applyTextDelta('abc', delta(start, end, '')), RangeError);
  }
  assert.throws(() => applyTextDelta('abc', {start: 0, end: 0}), /replacement must be a string/);
  assert.throws(() => applyTextDelta(null, delta(0, 0, '')), TypeError);
});
