// The page's one instance of the bridge's program (nkb_wasm.js and its wasm). The wasm is
// compiled once per page and kept; a page whose bridge was destroyed gets a fresh instance (and a
// fresh device) on its next bridge.
import createNkbModule from '../nkb_wasm.js';

let compiled = null;  // {source, promise of WebAssembly.Module}

// Where the wasm comes from: a URL, the bytes, or a compiled module.
function compile(source) {
  if (source instanceof WebAssembly.Module) return Promise.resolve(source);
  if (source instanceof ArrayBuffer || ArrayBuffer.isView(source)) {
    return WebAssembly.compile(source);
  }
  const url = source;
  const response = fetch(url).then((answer) => {
    if (!answer.ok) {
      throw new Error(
          `nkb: the wasm at ${url} answered ${answer.status}: copy nkb_wasm.wasm from the ` +
          'package beside the script that imports nkb (a bundle, say), or pass its URL, its ' +
          'bytes or a compiled module as options.wasm');
    }
    return answer;
  });
  if (WebAssembly.compileStreaming) {
    // A server that gives the wasm another content type is read as bytes instead.
    return WebAssembly.compileStreaming(response.then((answer) => answer.clone()))
        .catch(() => response.then((answer) => answer.arrayBuffer()).then(WebAssembly.compile));
  }
  return response.then((answer) => answer.arrayBuffer()).then(WebAssembly.compile);
}

function compiledModule(source) {
  if (!compiled || compiled.source !== source) {
    const entry = {source, promise: compile(source)};
    // A failed load is tried afresh by the next bridge.
    entry.promise.catch(() => {
      if (compiled === entry) compiled = null;
    });
    compiled = entry;
  }
  return compiled.promise;
}

// A new instance with its device on the page; `canvas` is the element field rectangles are
// relative to.
export async function instantiate(source, canvas) {
  const wasm = await compiledModule(source);
  return createNkbModule({
    canvas: canvas || null,
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(wasm, imports).then((instance) => receive(instance, wasm));
      return {};
    },
  });
}
