// What each part of the package's wasm is worth: the wasm's gzip -9 size without the part's
// function bodies (or without its data), subtracted from the whole. The wasm must carry function
// names (linked with --profiling-funcs; `bench/web/package-bytes --parts` does that); custom
// sections are left out of every figure, as the shipped wasm has none. Parts share compressed
// context, so the figures add up to more than the whole. Not a test: nothing checks the figures.
//   node wasm-parts.js WASM
'use strict';

const fs = require('node:fs');
const zlib = require('node:zlib');

// Each function goes to the first part whose pattern its name matches.
const parts = [
  ['nlohmann::json', /nlohmann/],
  ['C++ ABI, RTTI, unwinding', new RegExp(
      '__cxa|__gxx|_Unwind|typeinfo|__dynamic_cast|__class_type|__si_class|__vmi_class')],
  ['libc printf and strtod', new RegExp(
      'printf|strto|fmt_|pop_arg|__floatscan|__intscan|__shgetc|frexp|scanexp|fmodl|scalbnl|' +
      'tf[23]')],
  ['malloc', /dlmalloc|dlfree|dlrealloc|sbrk|malloc|free|calloc|memalign|dispose_chunk/],
  ['web device, package C', new RegExp(
      '^platform::web|Browser|DomTextInput|WebDevice|KeyboardNotifier|nkb_web|' +
      'nkb_module')],
  ['validation',
   /Validat|validat|onepass|CompiledRule|CustomRules|BuiltInPass|SplitText|PassState|UnitBlock/],
  ['core, bridge, toolkit', new RegExp(
      '^(nkb::|nkb_|NKB|TextRelay|HiddenViews|platform::|PollingChain|InputViews|' +
      '(bool|void) (nkb|platform)::)')],
  ['libc++', /std::__2::/],
  ['libc, the rest', /(?:)/],
];

function readSections(bytes) {
  let at = 8;
  const unsigned = () => {
    let value = 0;
    let shift = 0;
    let byte;
    do {
      byte = bytes[at++];
      value += (byte & 0x7f) * 2 ** shift;
      shift += 7;
    } while (byte & 0x80);
    return value;
  };
  const skipLimits = () => {
    if (unsigned() & 1) unsigned();
    unsigned();
  };
  const sections = [];
  while (at < bytes.length) {
    const id = bytes[at++];
    const size = unsigned();
    sections.push({id, start: at, end: at + size});
    at += size;
  }
  let imported = 0;
  const bodies = [];
  const names = new Map();
  for (const section of sections) {
    at = section.start;
    if (section.id === 2) {  // imports: functions are numbered after the imported ones
      for (let count = unsigned(); count > 0; --count) {
        for (let name = 0; name < 2; ++name) {  // the module's, then the import's
          const length = unsigned();
          at += length;
        }
        const kind = bytes[at++];
        if (kind === 0) {
          unsigned();
          ++imported;
        } else if (kind === 1) {
          ++at;
          skipLimits();
        } else if (kind === 2) {
          skipLimits();
        } else if (kind === 3) {
          at += 2;
        } else {
          ++at;
          unsigned();
        }
      }
    } else if (section.id === 10) {  // code
      let index = imported;
      for (let count = unsigned(); count > 0; --count) {
        const size = unsigned();
        bodies.push({index: index++, start: at, end: at + size});
        at += size;
      }
    } else if (section.id === 0) {  // custom: the "name" section's function names
      const length = unsigned();
      const name = bytes.subarray(at, at + length).toString();
      at += length;
      while (name === 'name' && at < section.end) {
        const kind = bytes[at++];
        const end = unsigned() + at;
        if (kind === 1) {
          for (let count = unsigned(); count > 0; --count) {
            const index = unsigned();
            const size = unsigned();
            names.set(index, bytes.subarray(at, at + size).toString());
            at += size;
          }
        }
        at = end;
      }
    }
  }
  return {sections, bodies, names};
}

const [file] = process.argv.slice(2);
const bytes = fs.readFileSync(file);
const {sections, bodies, names} = readSections(bytes);
if (names.size === 0) {
  console.error(`${file} has no function names: link it with --profiling-funcs`);
  process.exit(1);
}
const shipped = sections.filter((section) => section.id !== 0);
const gzip = (pieces) => zlib.gzipSync(Buffer.concat(pieces), {level: 9}).length;
// The shipped sections without the bodies that `left` picks, or without the data section.
function without(left, dataToo = false) {
  const pieces = [];
  for (const section of shipped) {
    if (dataToo && section.id === 11) continue;
    let from = section.start;
    if (section.id === 10) {
      for (const body of bodies.filter(left)) {
        pieces.push(bytes.subarray(from, body.start));
        from = body.end;
      }
    }
    pieces.push(bytes.subarray(from, section.end));
  }
  return gzip(pieces);
}

const partOf = new Map(bodies.map((body) => {
  const name = names.get(body.index) || '';
  return [body, parts.find(([, pattern]) => pattern.test(name))[0]];
}));
const whole = without(() => false);
const rows = parts.map(([part]) => [part, whole - without((body) => partOf.get(body) === part)]);
rows.sort((a, b) => b[1] - a[1]);
rows.push(['data (all of it)', whole - without(() => false, true)]);
const kb = (size) => (size / 1000).toFixed(1).padStart(6);
console.log(`wasm without custom sections: gzip ${kb(whole)} KB; each part's share:`);
for (const [part, size] of rows) console.log(`  ${part.padEnd(32)} ${kb(size)} KB`);
