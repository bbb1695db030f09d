// The page's side of the package's program (NkbModule.c): the bridge's callbacks become calls of
// Module.nkbEvent(type, payload), which the package's bridge object turns into its events. Texts
// are copied into JavaScript strings before the C side releases them.
mergeInto(LibraryManager.library, {
  $nkbModuleRefusals: ['', 'limit', 'emoji', 'validation'],

  nkb_module_text_event__deps: ['$nkbModuleEmit'],
  nkb_module_text_event: function(kind, text, a, b, c, d) {
    const type = UTF8ToString(kind);
    const value = text ? UTF8ToString(text) : '';
    if (type === 'textedit') {
      nkbModuleEmit(type, {text: value, selectionStart: a, selectionEnd: b});
    } else if (type === 'autofill') {
      nkbModuleEmit(type, {text: value, autofillType: a});
    } else if (type === 'composition') {
      nkbModuleEmit(type, {
        text: value,
        selectionStart: a,
        selectionEnd: b,
        compositionStart: c,
        compositionEnd: d,
      });
    } else if (type === 'selection') {
      nkbModuleEmit(type, {selectionStart: a, selectionEnd: b});
    }
  },

  nkb_module_delta_event__deps: ['$nkbModuleEmit'],
  nkb_module_delta_event: function(start, end, replacement, selectionStart, selectionEnd) {
    nkbModuleEmit('textdelta', {
      start: start,
      end: end,
      replacement: UTF8ToString(replacement),
      selectionStart: selectionStart,
      selectionEnd: selectionEnd,
    });
  },

  nkb_module_event__deps: ['$nkbModuleEmit', '$nkbModuleRefusals'],
  nkb_module_event: function(kind, value) {
    const type = UTF8ToString(kind);
    if (type === 'height') {
      nkbModuleEmit(type, {height: value});
    } else if (type === 'hardwarekeyboard') {
      nkbModuleEmit(type, {connected: value !== 0});
    } else if (type === 'refused') {
      nkbModuleEmit(type, {reason: nkbModuleRefusals[value] || 'validation'});
    } else {
      nkbModuleEmit(type, {});
    }
  },

  $nkbModuleEmit: function(type, payload) {
    const emit = Module['nkbEvent'];
    if (emit) emit(type, payload);
  },

  nkb_module_remove_device__deps: ['$nkbWeb'],
  nkb_module_remove_device: function() {
    if (nkbWeb.device) nkbWeb.device.destroy();
  },
});
