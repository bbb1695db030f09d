// nkb: the native keyboard bridge for JavaScript games. One bridge per page: a new one replaces
// the one before (which goes quiet), as nkb_initialize does in C.
import {checkBoolean, checkObject, fail} from './src/checks.js';
import {codeNames} from './src/configuration.js';
import {eventTypes, KeyboardBridge} from './src/KeyboardBridge.js';
import {applyTextDelta} from './src/textDelta.js';
import {instantiate} from './src/wasmModule.js';

export {applyTextDelta, codeNames, eventTypes, KeyboardBridge};

// The page's program and its bridge, as a promise ({module, bridge}); null once destroyed.
let live = null;

// The wasm lies beside this module: in the package, or beside a bundle made of it.
function wasmSource(options) {
  return options.wasm === undefined ? new URL('./nkb_wasm.wasm', import.meta.url).href :
                                      options.wasm;
}

// The same wasm, as far as the page can tell: the same URL, or the very same bytes or module.
function sameSource(a, b) {
  const href = (source) => typeof source === 'string' || source instanceof URL ?
      new URL(source, globalThis.document ? document.baseURI : undefined).href :
      source;
  return href(a) === href(b);
}

function loadProgram(options) {
  const source = wasmSource(options);
  const loading = instantiate(source, options.canvas).then((module) => {
    const program = {module, source, bridge: null};
    module.nkbEvent = (type, payload) => {
      if (program.bridge) program.bridge._emit(type, payload);
    };
    return program;
  });
  // A failed load leaves the next call to try again.
  loading.catch(() => {
    if (live === loading) live = null;
  });
  return loading;
}

function checkOptions(options) {
  checkObject('options', options, ['canvas', 'wasm', 'deltas']);
  if (options.deltas !== undefined) checkBoolean('options.deltas', options.deltas);
  const canvas = options.canvas;
  if (canvas !== undefined && canvas !== null &&
      !(typeof Element !== 'undefined' && canvas instanceof Element)) {
    fail('options.canvas', 'an element (the canvas the game draws on)', canvas);
  }
  const wasm = options.wasm;
  if (wasm !== undefined &&
      !(typeof wasm === 'string' || wasm instanceof URL || wasm instanceof ArrayBuffer ||
        ArrayBuffer.isView(wasm) || wasm instanceof WebAssembly.Module)) {
    fail('options.wasm', 'a URL, the wasm\'s bytes or a WebAssembly.Module', wasm);
  }
}

// Wrong options throw at once; the bridge comes once the program has started.
export function createKeyboardBridge(options = {}) {
  checkOptions(options);
  return start(options);
}

async function start(options) {
  if (live === null) live = loadProgram(options);
  const loading = live;
  const program = await loading;
  // A bridge made and destroyed while this call waited leaves no program: start afresh.
  if (live !== loading) return start(options);
  const module = program.module;
  // The page runs one program: a bridge that asks for another wasm gets the one already running.
  if (options.wasm !== undefined && !sameSource(options.wasm, program.source)) {
    console.warn(
        'nkb: options.wasm is ignored: the page already runs the program loaded for an earlier ' +
        'bridge (destroy() every bridge first to load another wasm)');
  }
  if (options.canvas !== undefined) module.canvas = options.canvas;
  if (program.bridge) program.bridge._end('replaced');
  const bridge = KeyboardBridge._create(module, (ended) => {
    if (program.bridge !== ended) return;
    program.bridge = null;
    if (ended._ended === 'destroyed' && live === loading) live = null;
  });
  program.bridge = bridge;
  module._nkb_module_start(options.deltas ? 1 : 0);
  return bridge;
}
