// Prints one line of the npm package's shipped bytes: the wasm, the JavaScript (every .js file
// that package.json's "files" ships) and both together, raw, gzip -9 and brotli -q 11, in KB
// (1000 bytes).  node package-bytes.js LABEL PACKAGE_FOLDER
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');

const [label, folder] = process.argv.slice(2);
function shipped(name) {
  if (!fs.statSync(path.join(folder, name)).isDirectory()) return [name];
  return fs.readdirSync(path.join(folder, name)).flatMap((entry) => shipped(`${name}/${entry}`));
}
const {files} = JSON.parse(fs.readFileSync(path.join(folder, 'package.json'), 'utf8'));
const javascript = files.map((name) => name.replace(/\/$/, ''))
                       .flatMap(shipped)
                       .filter((name) => name.endsWith('.js'));

function sizes(files) {
  const bytes = Buffer.concat(files.map((file) => fs.readFileSync(path.join(folder, file))));
  // Each file is compressed on its own, as a server sends it.
  const each = (compress) => files.reduce(
      (sum, file) => sum + compress(fs.readFileSync(path.join(folder, file))).length, 0);
  return {
    raw: bytes.length,
    gzip: each((data) => zlib.gzipSync(data, {level: 9})),
    brotli: each((data) => zlib.brotliCompressSync(data, {
      params: {[zlib.constants.BROTLI_PARAM_QUALITY]: 11},
    })),
  };
}

const kb = (bytes) => (bytes / 1000).toFixed(1).padStart(6);
const row = (name, size) => `  ${name.padEnd(11)} raw ${kb(size.raw)} KB  gzip ${
    kb(size.gzip)} KB  brotli ${kb(size.brotli)} KB`;
console.log(label);
console.log(row('wasm', sizes(['nkb_wasm.wasm'])));
console.log(row('JavaScript', sizes(javascript)));
console.log(row('together', sizes(['nkb_wasm.wasm', ...javascript])));
