// The codes of the keyboard's configuration, of its custom rules and of a refused edit, by the
// names that the npm package gives them (bindings/js/): the tests write KeyboardType.numberPad
// where the engine sends 4. The package's configuration codes are an ES module, which this
// CommonJS harness cannot require, so a node child imports it once and prints them.
'use strict';

const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const {pathToFileURL} = require('node:url');

const packageSource = path.resolve(__dirname, '..', '..', '..', 'bindings', 'js');

// codeNames: by configuration key, the names of codes 0, 1, 2, ...
const codeNames = JSON.parse(execFileSync(process.execPath, [
  '--input-type=module',
  '--eval',
  `import {codeNames} from ${JSON.stringify(
      pathToFileURL(path.join(packageSource, 'src', 'configuration.js')).href)};
   process.stdout.write(JSON.stringify(codeNames));`,
]));

// The names of a refused edit's reasons, by code, as the package's events spell them.
const refusalNames = JSON.parse(
    fs.readFileSync(path.join(packageSource, 'nkb_module_library.js'), 'utf8')
        .match(/\$nkbModuleRefusals: (\[[^\]]*\])/)[1]
        .replaceAll('\'', '"'));

// {name: code} for names listed by code.
function byName(names) {
  return Object.freeze(Object.fromEntries(
      names.map((name, code) => [name, code]).filter(([name]) => name !== '')));
}

// The first code that a list does not name: what the tests send as an unknown code.
function unknown(codes) { return Math.max(...Object.values(codes)) + 1; }

module.exports = {
  KeyboardType: byName(codeNames.keyboardType),
  CharacterValidation: byName(codeNames.characterValidation),
  LineType: byName(codeNames.lineType),
  AutocapitalizationType: byName(codeNames.autocapitalizationType),
  ReturnKeyType: byName(codeNames.returnKeyType),
  AutofillType: byName(codeNames.autofillType),
  ConditionOperator: byName(codeNames.conditionOperator),
  CharacterAction: byName(codeNames.action),
  RefusedReason: byName(refusalNames),
  unknown,
};
