// The packed npm package (build/web/npm/nkb-<version>.tgz) as publishing tools judge it: publint
// (package.json's exports, files and types) and Are the Types Wrong (the declarations resolve for
// ES module consumers; the package has no CommonJS entry, by design).
'use strict';

const assert = require('node:assert/strict');
const {execFile} = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const {test} = require('node:test');

const folder = path.resolve(__dirname, '..', '..', 'build', 'web', 'npm');
const tools = path.join(__dirname, 'node_modules', '.bin');

function tarball() {
  const found = fs.readdirSync(folder).filter((name) => /^nkb-\d+\.\d+\.\d+\.tgz$/.test(name));
  assert.equal(found.length, 1, `one versioned tarball in ${folder}: ${found.join(', ')}`);
  return path.join(folder, found[0]);
}

function run(tool, args) {
  return new Promise((resolve) => {
    execFile(path.join(tools, tool), args, {cwd: __dirname}, (error, stdout, stderr) => {
      resolve({code: error ? error.code : 0, output: stdout + stderr});
    });
  });
}

test('publint finds nothing to fix in the packed package', async () => {
  const {code, output} = await run('publint', ['--strict', tarball()]);
  assert.equal(code, 0, output);
});

test('the types resolve for ES module consumers (attw, profile esm-only)', async () => {
  const {code, output} = await run('attw', ['--profile', 'esm-only', tarball()]);
  assert.equal(code, 0, output);
});
