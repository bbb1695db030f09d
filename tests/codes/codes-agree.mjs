// codes-agree.mjs ROOT: the codes of the configuration and of the custom rules are nkb.h's (the
// core takes its enums from there); the C# binding and the npm package spell them again, so each
// of their enums must hold the same codes, under the same names, as nkb.h's. Prints every
// difference and exits 1 when there is one.
import {readFileSync} from 'node:fs';
import {join} from 'node:path';
import {pathToFileURL} from 'node:url';

const root = process.argv[2];
const read = (path) => readFileSync(join(root, path), 'utf8');
const problems = [];

// A name as each language spells it, compared without case or underscores.
const plain = (name) => name.replaceAll('_', '').toLowerCase();

// nkb.h: typedef enum nkb_Name { NKB_PREFIX_CODE = value, ... } nkb_Name;
const cEnums = new Map();
for (const [, name, body] of read('include/nkb/nkb.h').matchAll(
  /typedef enum nkb_(\w+) \{([^}]*)\} nkb_\1;/g,
)) {
  const members = [...body.matchAll(/(NKB_\w+) = (-?\d+)/g)].map(([, c, v]) => [c, Number(v)]);
  // The prefix that all the enum's names share (NKB_AUTOFILL_), cut back to a whole word.
  let prefix = members[0][0];
  for (const [c] of members) while (!c.startsWith(prefix)) prefix = prefix.slice(0, -1);
  prefix = prefix.slice(0, prefix.lastIndexOf('_') + 1);
  cEnums.set(name, new Map(members.map(([c, v]) => [v, plain(c.slice(prefix.length))])));
}
if (cEnums.size === 0) problems.push('nkb.h: no enum found');

// compare(WHERE, NAME, CODES): CODES (value → plain name) against nkb.h's enum NAME.
function compare(where, name, codes) {
  const expected = cEnums.get(name);
  for (const [value, spelled] of expected) {
    if (!codes.has(value)) problems.push(`${where}: ${name} has no code ${value} (${spelled})`);
    else if (codes.get(value) !== spelled) {
      problems.push(`${where}: ${name} code ${value} is ${codes.get(value)}, nkb.h: ${spelled}`);
    }
  }
  for (const value of codes.keys()) {
    if (!expected.has(value)) problems.push(`${where}: ${name} has code ${value}, nkb.h none`);
  }
}

// The C# binding: public enum Name [: type] { Member = value, ... }. Its one older spelling:
// AutocapitalizationType.Characters for NKB_AUTOCAPITALIZATION_ALL_CHARACTERS.
const csharpSpellings = {AutocapitalizationType: {characters: 'allcharacters'}};
const csharp = new Map();
for (const file of ['bindings/csharp/KeyboardConfiguration.cs', 'bindings/csharp/NativeKeyboardBridge.cs']) {
  for (const [, name, body] of read(file).matchAll(/public enum (\w+)(?:\s*:\s*\w+)?\s*\{([^}]*)\}/g)) {
    const respelled = csharpSpellings[name] ?? {};
    csharp.set(name, new Map([...body.matchAll(/(\w+) = (-?\d+)/g)].map(([, member, value]) => {
      return [Number(value), respelled[plain(member)] ?? plain(member)];
    })));
  }
}
for (const name of cEnums.keys()) {
  if (csharp.has(name)) compare('C#', name, csharp.get(name));
  else problems.push(`C#: no enum ${name}`);
}

// The npm package: codeNames, by configuration key, the names of codes 0, 1, 2, ... Every enum of
// nkb.h but the reasons for a refused edit is a configuration's (CharacterAction under "action").
const {codeNames} = await import(pathToFileURL(join(root, 'bindings/js/src/configuration.js')));
const keyOf = (name) => (name === 'CharacterAction' ? 'action' : name[0].toLowerCase() + name.slice(1));
for (const name of cEnums.keys()) {
  if (name === 'EditRefusedReason') continue;
  const names = codeNames[keyOf(name)];
  if (names) compare('configuration.js', name, new Map(names.map((spelled, code) => [code, plain(spelled)])));
  else problems.push(`configuration.js: no codeNames.${keyOf(name)}`);
}
for (const key of Object.keys(codeNames)) {
  if (![...cEnums.keys()].some((name) => keyOf(name) === key)) {
    problems.push(`configuration.js: codeNames.${key} is no enum of nkb.h`);
  }
}

if (problems.length > 0) {
  console.log(problems.join('\n'));
  process.exit(1);
}
console.log(`codes-agree: ${cEnums.size} enums of nkb.h, the same in C# and configuration.js`);
