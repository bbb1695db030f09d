// The web device's page side as an Emscripten JS library (--js-library): the functions that the
// C++ side imports (PageFunctions.h), and the port through which the device's scripts (js/, given
// to the link as --pre-js) call the C++ entry points (PageEvents.cpp). The device object is made
// when the module starts, before the engine's main.
mergeInto(LibraryManager.library, {
  // UTF-16 code units at `pointer` as a string, in slices (fromCharCode takes its arguments on
  // the stack).
  $nkbWebText: function(pointer, length) {
    const first = pointer >> 1;
    let text = '';
    for (let at = 0; at < length; at += 8192) {
      text += String.fromCharCode.apply(
          null, HEAPU16.subarray(first + at, first + Math.min(length, at + 8192)));
    }
    return text;
  },

  // Calls `use(pointer, length)` with `text` copied into the module's memory as UTF-16.
  $nkbWebWithText__deps: ['malloc', 'free'],
  $nkbWebWithText: function(text, use) {
    const pointer = _malloc(Math.max(2, text.length * 2));
    const first = pointer >> 1;
    for (let at = 0; at < text.length; ++at) HEAPU16[first + at] = text.charCodeAt(at);
    try {
      return use(pointer, text.length);
    } finally {
      _free(pointer);
    }
  },

  // Five int32 that the C++ side writes its answers to, kept for the module's life.
  $nkbWebScratch__deps: ['malloc'],
  $nkbWebScratch: function() {
    if (!nkbWebScratch.pointer) nkbWebScratch.pointer = _malloc(20);
    return nkbWebScratch.pointer;
  },

  $nkbWeb__deps: ['$nkbWebText', '$nkbWebWithText', '$nkbWebScratch', 'malloc', 'free'],
  $nkbWeb__postset: 'addOnInit(function() { nkbWeb.start(); });',
  $nkbWeb: {
    device: null,
    start: function() {
      const port = {
        userReplace: (id, start, end, text) => nkbWebWithText(
            text,
            (pointer, length) => _nkb_web_user_replace(id, start, end, pointer, length) !== 0),
        setMarkedText: (id, text, start, end) => nkbWebWithText(
            text,
            (pointer, length) => _nkb_web_set_marked_text(id, pointer, length, start, end) !== 0),
        commitMarkedText: (id) => _nkb_web_commit_marked_text(id),
        commitText: (id, text) => nkbWebWithText(
            text, (pointer, length) => _nkb_web_commit_text(id, pointer, length) !== 0),
        toolkitText: (id) => {
          const length = nkbWebScratch();
          const text = _nkb_web_toolkit_text(id, length);
          return text === 0 ? null : nkbWebText(text, HEAP32[length >> 2]);
        },
        toolkitSelection: (id) => {
          const range = nkbWebScratch();
          if (_nkb_web_toolkit_selection(id, range) === 0) return null;
          const at = range >> 2;
          return {
            start: HEAP32[at],
            end: HEAP32[at + 1],
            marked: HEAP32[at + 2] < 0 ? null : {start: HEAP32[at + 2], end: HEAP32[at + 3]},
            length: HEAP32[at + 4],
          };
        },
        pressReturn: (id) => _nkb_web_press_return(id),
        pressDelete: (id) => _nkb_web_press_delete(id),
        userSelect: (id, start, end) => _nkb_web_user_select(id, start, end),
        userDismiss: (id) => _nkb_web_user_dismiss(id),
        keyboardHeightChanged: (height) => _nkb_web_keyboard_height_changed(height),
        hardwareKeyboardChanged: (attached) => _nkb_web_hardware_keyboard_changed(attached ? 1 : 0),
        runDue: () => _nkb_web_timer_fired(),
        userGestureHandled: () => _nkb_web_user_gesture_handled(),
        // Field rectangles are relative to the canvas the engine draws on.
        engineView: () => Module['canvas'] || null,
        credentialStored: (request, error) => {
          if (error === null) {
            _nkb_web_credential_stored(request, 0);
            return;
          }
          const bytes = lengthBytesUTF8(error) + 1;
          const pointer = _malloc(bytes);
          stringToUTF8(error, pointer, bytes);
          try {
            _nkb_web_credential_stored(request, pointer);
          } finally {
            _free(pointer);
          }
        },
      };
      nkbWeb.device = new NkbWeb.WebDevice(window, port);
      _nkb_web_install_device();
    },
  },

  nkb_web_create_input__deps: ['$nkbWeb'],
  nkb_web_create_input: function(id, multiline) { nkbWeb.device.createInput(id, multiline !== 0); },

  nkb_web_remove_input__deps: ['$nkbWeb'],
  nkb_web_remove_input: function(id) { nkbWeb.device.removeInput(id); },

  nkb_web_set_text__deps: ['$nkbWeb', '$nkbWebText'],
  nkb_web_set_text: function(id, text, length, start, end) {
    nkbWeb.device.setText(id, nkbWebText(text, length), start, end);
  },

  nkb_web_set_selection__deps: ['$nkbWeb'],
  nkb_web_set_selection: function(id, start, end) { nkbWeb.device.setSelection(id, start, end); },

  nkb_web_set_traits__deps: ['$nkbWeb'],
  nkb_web_set_traits: function(
      id, keyboardType, autocorrectionType, autocapitalizationType, returnKeyType, secureTextEntry,
      textContentType) {
    nkbWeb.device.setTraits(id, {
      keyboardType,
      autocorrectionType,
      autocapitalizationType,
      returnKeyType,
      secureTextEntry: secureTextEntry !== 0,
      textContentType: textContentType ? UTF8ToString(textContentType) : null,
    });
  },

  nkb_web_set_field_rect__deps: ['$nkbWeb'],
  nkb_web_set_field_rect: function(id, x, y, width, height) {
    nkbWeb.device.setFieldRect(id, width > 0 && height > 0 ? {x, y, width, height} : null);
  },

  nkb_web_set_description__deps: ['$nkbWeb', '$nkbWebText'],
  nkb_web_set_description: function(id, label, labelLength, placeholder, placeholderLength) {
    nkbWeb.device.setDescription(id, {
      label: labelLength < 0 ? null : nkbWebText(label, labelLength),
      placeholder: placeholderLength < 0 ? null : nkbWebText(placeholder, placeholderLength),
    });
  },

  nkb_web_announce__deps: ['$nkbWeb', '$nkbWebText'],
  nkb_web_announce: function(message, length) { nkbWeb.device.announce(nkbWebText(message, length)); },

  nkb_web_focus__deps: ['$nkbWeb'],
  nkb_web_focus: function(id) { nkbWeb.device.focus(id); },

  nkb_web_blur__deps: ['$nkbWeb'],
  nkb_web_blur: function(id) { nkbWeb.device.blur(id); },

  nkb_web_end_composition__deps: ['$nkbWeb'],
  nkb_web_end_composition: function(id) { nkbWeb.device.endComposition(id); },

  nkb_web_previous_grapheme_boundary__deps: ['$nkbWebText'],
  nkb_web_previous_grapheme_boundary: function(
      text, length,
      offset) { return NkbWeb.Graphemes.previousBoundary(nkbWebText(text, length), offset); },

  nkb_web_grapheme_ends__deps: ['$nkbWebText'],
  nkb_web_grapheme_ends: function(text, length, ends, capacity) {
    const found = NkbWeb.Graphemes.ends(nkbWebText(text, length));
    const count = Math.min(found.length, capacity);
    HEAP32.set(found.slice(0, count), ends >> 2);
    return count;
  },

  // JSON texts (BrowserJsonReader.cpp): documents and their nodes live in js/JsonTexts.js.
  nkb_web_json_parse: function(
      text, length,
      maxDepth) { return NkbWeb.JsonTexts.open(HEAPU8.subarray(text, text + length), maxDepth); },
  nkb_web_json_close: function(document) { NkbWeb.JsonTexts.close(document); },
  nkb_web_json_kind: function(
      document, node) { return NkbWeb.JsonTexts.kind(NkbWeb.JsonTexts.valueAt(document, node)); },
  nkb_web_json_boolean: function(
      document, node) { return NkbWeb.JsonTexts.valueAt(document, node) === true ? 1 : 0; },
  nkb_web_json_number: function(document, node) { return NkbWeb.JsonTexts.number(document, node); },
  nkb_web_json_string_size: function(
      document, node) { return NkbWeb.JsonTexts.utf8(document, node).length; },
  nkb_web_json_string: function(
      document, node, buffer) { HEAPU8.set(NkbWeb.JsonTexts.utf8(document, node), buffer); },
  nkb_web_json_size: function(document, node) {
    const value = NkbWeb.JsonTexts.valueAt(document, node);
    return Array.isArray(value) ? value.length : 0;
  },
  nkb_web_json_element: function(
      document, node, index) { return NkbWeb.JsonTexts.element(document, node, index); },
  nkb_web_json_member: function(document, node, key, keyLength) {
    return NkbWeb.JsonTexts.member(document, node, HEAPU8.subarray(key, key + keyLength));
  },
  nkb_web_json_member_count: function(document, node) {
    const value = NkbWeb.JsonTexts.valueAt(document, node);
    return NkbWeb.JsonTexts.isObject(value) ? Object.keys(value).length : 0;
  },
  nkb_web_json_member_names: function(document, node, names, capacity) {
    const found = NkbWeb.JsonTexts.memberNames(document, node).slice(0, capacity);
    HEAP32.set(found, names >> 2);
    return found.length;
  },

  nkb_web_screen_width__deps: ['$nkbWeb'],
  nkb_web_screen_width: function() { return nkbWeb.device.screen().width; },

  nkb_web_screen_height__deps: ['$nkbWeb'],
  nkb_web_screen_height: function() { return nkbWeb.device.screen().height; },

  nkb_web_screen_scale__deps: ['$nkbWeb'],
  nkb_web_screen_scale: function() { return nkbWeb.device.screen().scale; },

  nkb_web_arm_timer__deps: ['$nkbWeb'],
  nkb_web_arm_timer: function(
      dueSeconds) { nkbWeb.device.armTimer(dueSeconds < 0 ? null : dueSeconds); },

  nkb_web_cookie_suffix_answer__deps: ['$nkbWeb'],
  nkb_web_cookie_suffix_answer: function(
      domain) { return nkbWeb.device.cookieSuffixAnswer(UTF8ToString(domain)); },

  nkb_web_store_credential__deps: ['$nkbWeb', '$nkbWebText'],
  nkb_web_store_credential: function(
      request, domain, domainLength, account, accountLength, password, passwordLength) {
    nkbWeb.device.storeCredential(
        request, nkbWebText(domain, domainLength), nkbWebText(account, accountLength),
        nkbWebText(password, passwordLength));
  },
});
