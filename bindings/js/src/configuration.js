// The keyboard configuration as a game gives it (the keys of the configuration JSON; every code
// as its number or by its camelCase name; a custom rule set as an object) and as the bridge takes
// it: the configuration JSON text. Numbers keep the C meaning, unknown codes included.
import {checkBoolean, checkInteger, checkObject, checkString, fail} from './checks.js';

// Each list gives the names of codes 0, 1, 2, ... in order.
export const codeNames = Object.freeze({
  keyboardType: [
    'default',
    'asciiCapable',
    'decimalPad',
    'url',
    'numberPad',
    'phonePad',
    'emailAddress',
    'numbersAndPunctuation',
  ],
  characterValidation: [
    'none',
    'integer',
    'decimal',
    'alphanumeric',
    'name',
    'emailAddress',
    'ipAddress',
    'sentence',
    'custom',
    'decimalPoint',
  ],
  lineType: ['singleLine', 'multiLineSubmit', 'multiLineNewline'],
  autocapitalizationType: ['none', 'allCharacters', 'words', 'sentences'],
  returnKeyType: ['automatic', 'go', 'send', 'search'],
  autofillType: [
    'none',
    'username',
    'password',
    'newPassword',
    'oneTimeCode',
    'name',
    'givenName',
    'middleName',
    'familyName',
    'location',
    'fullStreetAddress',
    'streetAddressLine1',
    'streetAddressLine2',
    'addressCity',
    'addressState',
    'addressCityAndState',
    'countryName',
    'postalCode',
    'telephoneNumber',
  ],
  conditionOperator: [
    'characterEqual',
    'characterLess',
    'characterLessOrEqual',
    'characterGreater',
    'characterGreaterOrEqual',
    'characterInRangeInclusive',
    'characterInRangeExclusive',
    'characterInString',
    'positionEqual',
    'positionLess',
    'positionLessOrEqual',
    'positionGreater',
    'positionGreaterOrEqual',
    'positionInRangeInclusive',
    'positionInRangeExclusive',
    'occurrencesLess',
    'occurrencesLessOrEqual',
    'occurrencesGreater',
    'occurrencesGreaterOrEqual',
    'sameAsPrevious',
  ],
  action: ['allow', 'block', 'toUpperCase', 'toLowerCase', 'replace'],
});

const booleanKeys = ['hasNext', 'autocorrection', 'secure', 'emojisAllowed', 'richTextEditing'];
const codeKeys = [
  'keyboardType', 'characterValidation', 'lineType', 'autocapitalizationType', 'returnKeyType',
  'autofillType'
];
// The field's accessible name and hint, which the hidden input carries for a screen reader.
const textKeys = ['label', 'placeholder'];
const configurationKeys =
    [...codeKeys, 'characterLimit', ...booleanKeys, ...textKeys, 'characterValidatorJSON'];

// A code given by name or number, as its number.
export function code(key, list, value) {
  if (typeof value === 'number') return checkInteger(key, value);
  const names = codeNames[list];
  const at = typeof value === 'string' ? names.indexOf(value) : -1;
  if (at < 0) fail(key, `one of ${names.map((name) => `'${name}'`).join(', ')} or a number`, value);
  return at;
}

function ruleSet(key, value) {
  checkObject(key, value, ['rules', 'otherCharacterAction', 'otherCharacterActionIntValue']);
  const out = {};
  if (value.rules !== undefined) {
    if (!Array.isArray(value.rules)) fail(`${key}.rules`, 'an array of rules', value.rules);
    out.rules = value.rules.map((rule, at) => characterRule(`${key}.rules[${at}]`, rule));
  }
  if (value.otherCharacterAction !== undefined) {
    out.otherCharacterAction =
        code(`${key}.otherCharacterAction`, 'action', value.otherCharacterAction);
  }
  if (value.otherCharacterActionIntValue !== undefined) {
    out.otherCharacterActionIntValue =
        checkInteger(`${key}.otherCharacterActionIntValue`, value.otherCharacterActionIntValue);
  }
  return out;
}

function characterRule(key, rule) {
  checkObject(key, rule, ['conditions', 'action', 'actionIntValue']);
  const out = {};
  if (rule.conditions !== undefined) {
    if (!Array.isArray(rule.conditions)) {
      fail(`${key}.conditions`, 'an array of conditions', rule.conditions);
    }
    out.conditions = rule.conditions.map(
        (condition, at) => characterCondition(`${key}.conditions[${at}]`, condition));
  }
  if (rule.action !== undefined) out.action = code(`${key}.action`, 'action', rule.action);
  if (rule.actionIntValue !== undefined) {
    out.actionIntValue = checkInteger(`${key}.actionIntValue`, rule.actionIntValue);
  }
  return out;
}

function characterCondition(key, condition) {
  checkObject(
      key, condition,
      ['conditionOperator', 'conditionIntValue1', 'conditionIntValue2', 'conditionStringValue']);
  const out = {};
  if (condition.conditionOperator !== undefined) {
    out.conditionOperator =
        code(`${key}.conditionOperator`, 'conditionOperator', condition.conditionOperator);
  }
  for (const name of ['conditionIntValue1', 'conditionIntValue2']) {
    if (condition[name] !== undefined) out[name] = checkInteger(`${key}.${name}`, condition[name]);
  }
  if (condition.conditionStringValue !== undefined) {
    out.conditionStringValue =
        checkString(`${key}.conditionStringValue`, condition.conditionStringValue);
  }
  return out;
}

// A rule set given as its JSON text, read and checked as the object would be: a text that is not
// JSON, or that holds a wrong rule set, throws the same TypeError.
function ruleSetText(key, text) {
  let value;
  try {
    value = JSON.parse(text);
  } catch (error) {
    throw new TypeError(`nkb: ${key} must be a rule set object or its JSON text; got text that ` +
                        `is not JSON (${error.message})`);
  }
  if (value === null || typeof value !== 'object') {
    fail(key, 'a rule set object or its JSON text', value);
  }
  return ruleSet(key, value);
}

// The configuration JSON text for `config` (absent keys take the bridge's defaults); `key` names
// it in messages, with the call it came with ("show(): config").
export function configurationJSON(key, config) {
  if (config === undefined) return '{}';
  checkObject(key, config, configurationKeys);
  const out = {};
  for (const name of Object.keys(config)) {
    const value = config[name];
    if (value === undefined) continue;
    const where = `${key}.${name}`;
    if (codeKeys.includes(name)) {
      out[name] = code(where, name, value);
    } else if (booleanKeys.includes(name)) {
      out[name] = checkBoolean(where, value);
    } else if (textKeys.includes(name)) {
      out[name] = checkString(where, value);
    } else if (name === 'characterLimit') {
      out[name] = checkInteger(where, value, 0, Number.MAX_SAFE_INTEGER);
    } else if (typeof value === 'string') {
      out[name] = JSON.stringify(ruleSetText(where, value));
    } else {
      if (value === null || typeof value !== 'object') {
        fail(where, 'a rule set object or its JSON text', value);
      }
      out[name] = JSON.stringify(ruleSet(where, value));
    }
  }
  return JSON.stringify(out);
}
