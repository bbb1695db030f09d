// The bridge as a JavaScript game sees it: methods that check their arguments and hand them to
// the C interface, and the C callbacks as events, each listener called with one plain object.
import {checkInteger, checkObject, checkRect, checkString, fail, wellFormed} from './checks.js';
import {configurationJSON} from './configuration.js';

export const eventTypes = Object.freeze([
  'textedit',
  'textdelta',
  'autofill',
  'show',
  'hide',
  'done',
  'next',
  'cancel',
  'delete',
  'height',
  'hardwarekeyboard',
  'composition',
  'refused',
  'selection',
]);

const constructing = Symbol('nkb.constructing');

// The request's selection, checked (`call` names the method in a message): the end of the text by
// default, and a caret where only the start is given.
function selection(call, request, text) {
  const start = request.selectionStart === undefined ?
      text.length :
      checkInteger(`${call}: selectionStart`, request.selectionStart);
  const end = request.selectionEnd === undefined ?
      start :
      checkInteger(`${call}: selectionEnd`, request.selectionEnd);
  return [start, end];
}

// As an uncaught error of the page (its console, its "error" event), once the bridge's call has
// returned: never through the C side.
function reportListenerError(error) {
  if (typeof globalThis.reportError === 'function') {
    globalThis.reportError(error);
  } else {
    setTimeout(() => {
      throw error;
    });
  }
}

export class KeyboardBridge {
  constructor(token, module, retire) {
    if (token !== constructing) {
      throw new TypeError('nkb: a bridge comes from createKeyboardBridge()');
    }
    this._module = module;
    this._retire = retire;
    this._listeners = new Map(eventTypes.map((type) => [type, new Set()]));
    this._ended = null;  // 'destroyed' or 'replaced'
    this._warned = false;
    this._height = 0;
    this._hardwareKeyboard = false;
  }

  static _create(module, retire) { return new KeyboardBridge(constructing, module, retire); }

  // --- State the events have told ----------------------------------------------------------------

  /** The keyboard's height in pixels, as the last `height` event said. */
  get keyboardHeight() { return this._height; }
  /** Whether a hardware keyboard is attached, as the last `hardwarekeyboard` event said. */
  get hardwareKeyboardConnected() { return this._hardwareKeyboard; }
  /** False once the bridge was destroyed or replaced by a newer one. */
  get active() { return this._ended === null; }

  // --- Commands ----------------------------------------------------------------------------------

  show(request = {}) {
    checkObject('show()', request, ['text', 'selectionStart', 'selectionEnd', 'config', 'rect']);
    const text = request.text === undefined ? '' : checkString('show(): text', request.text);
    const [start, end] = selection('show()', request, text);
    const json = configurationJSON('show(): config', request.config);
    const rect = request.rect === undefined || request.rect === null ?
        null :
        checkRect('show(): rect', request.rect);
    if (this._quiet('show')) return;
    this._setRect(rect);
    this._withTexts([text, json], (textPointer, jsonPointer) => {
      this._module._nkb_showKeyboard(textPointer, start, end, jsonPointer);
    });
  }

  update(request) {
    checkObject('update()', request, ['text', 'selectionStart', 'selectionEnd']);
    const text = checkString('update(): text', request.text);
    const [start, end] = selection('update()', request, text);
    if (this._quiet('update')) return;
    this._withTexts([text], (pointer) => this._module._nkb_updateTextEdit(pointer, start, end));
  }

  hide() {
    if (!this._quiet('hide')) this._module._nkb_hideKeyboard();
  }

  requestTextEditUpdate() {
    if (!this._quiet('requestTextEditUpdate')) this._module._nkb_requestTextEditUpdate();
  }

  restore() {
    if (!this._quiet('restore')) this._module._nkb_restoreKeyboard();
  }

  saveCredentials(domain) {
    checkString('saveCredentials(): domain', domain);
    if (this._quiet('saveCredentials')) return;
    this._withTexts([domain], (pointer) => this._module._nkb_saveCredentials(pointer));
  }

  /** Has the visitor's screen reader say `message` politely (the page's live region). */
  announce(message) {
    checkString('announce(): message', message);
    if (this._quiet('announce')) return;
    this._withTexts([message], (pointer) => this._module._nkb_announce(pointer));
  }

  /** The field's rectangle in CSS pixels relative to the canvas; null for none. */
  setFieldRect(rect) {
    const checked = rect === null ? null : checkRect('setFieldRect(): rect', rect);
    if (!this._quiet('setFieldRect')) this._setRect(checked);
  }

  on(type, listener) {
    this._listenersOf('on()', type, listener).add(listener);
    return this;
  }

  off(type, listener) {
    this._listenersOf('off()', type, listener).delete(listener);
    return this;
  }

  /** Takes the bridge's elements and listeners off the page; later calls do nothing. */
  destroy() {
    if (this._quiet('destroy')) return;
    this._end('destroyed');
    this._module._nkb_module_stop();
  }

  // --- Inside the package ------------------------------------------------------------------------

  _listenersOf(call, type, listener) {
    const listeners = this._listeners.get(type);
    if (!listeners) {
      fail(`${call}: the event type`, eventTypes.map((name) => `'${name}'`).join(', '), type);
    }
    if (typeof listener !== 'function') fail(`${call}: the listener`, 'a function', listener);
    return listeners;
  }

  // The C callbacks arrive here (in their order, on the page's one thread). A listener that
  // throws does not stop the others or the bridge: its error is reported once the bridge's call
  // has returned.
  _emit(type, payload) {
    if (this._ended !== null) return;
    if (type === 'height') this._height = payload.height;
    if (type === 'hardwarekeyboard') this._hardwareKeyboard = payload.connected;
    for (const listener of Array.from(this._listeners.get(type))) {
      try {
        listener(Object.assign({}, payload));
      } catch (error) {
        reportListenerError(error);
      }
    }
  }

  _end(how) {
    this._ended = how;
    this._retire(this);
  }

  // A destroyed or replaced bridge does nothing, and says so once.
  _quiet(method) {
    if (this._ended === null) return false;
    if (!this._warned) {
      this._warned = true;
      console.warn(
          `nkb: ${method}() on a ${this._ended} bridge does nothing` +
          (this._ended === 'replaced' ? ' (a newer createKeyboardBridge() took over)' : ''));
    }
    return true;
  }

  // C takes the engine view's pixels: CSS pixels times the device's pixel ratio.
  _setRect(rect) {
    if (rect === null) {
      this._module._nkb_setTextFieldRect(0, 0, 0, 0);
      return;
    }
    const scale = globalThis.devicePixelRatio || 1;
    const pixels = (value) =>
        Math.max(-0x80000000, Math.min(0x7fffffff, Math.round(value * scale)));
    this._module._nkb_setTextFieldRect(
        pixels(rect.x), pixels(rect.y), pixels(rect.width), pixels(rect.height));
  }

  // Calls `use` with each text as a NUL-terminated UTF-8 copy in the module's memory.
  _withTexts(texts, use) {
    const module = this._module;
    const pointers = texts.map((text) => {
      const utf8 = wellFormed(text);
      const bytes = module.lengthBytesUTF8(utf8) + 1;
      const pointer = module._malloc(bytes);
      module.stringToUTF8(utf8, pointer, bytes);
      return pointer;
    });
    try {
      use(...pointers);
    } finally {
      for (const pointer of pointers) module._free(pointer);
    }
  }
}
