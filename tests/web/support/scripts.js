// Loads the web device's classic scripts into a fresh context, for tests of its pure functions
// that need no browser. Resolves to the context's NkbWeb namespace.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');

const folder = path.resolve(__dirname, '..', '..', '..', 'platform', 'web', 'js');

function loadDeviceScripts(...names) {
  const context = vm.createContext({});
  for (const name of names) {
    vm.runInContext(fs.readFileSync(path.join(folder, name), 'utf8'), context, {filename: name});
  }
  return context.NkbWeb;
}

module.exports = {loadDeviceScripts};
