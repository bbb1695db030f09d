// The keyboard traits of a toolkit input (platform/TextInputTraits.h values) as the attributes of
// its DOM peer: what a phone browser reads to pick its soft keyboard, its return key and its
// autofill suggestions.
//
// The element's type stays "text" except for secure entry: "email" and "number" inputs have no
// selection API (the caret could no longer be mirrored) and "url" trims spaces from the value, so
// the keyboard layout comes from inputmode alone, which the phone browsers honour.
var NkbWeb = typeof NkbWeb !== 'undefined' ? NkbWeb : {};

NkbWeb.TraitAttributes = (function() {
  // Keyboard type -> inputmode. Layouts that the web has no counterpart for (ASCII capable,
  // numbers and punctuation, name-phone, the social keyboard) get the text keyboard, where every
  // character stays reachable.
  const inputModes = [
    'text',     // 0 Default
    'text',     // 1 ASCIICapable
    'text',     // 2 NumbersAndPunctuation
    'url',      // 3 URL
    'numeric',  // 4 NumberPad
    'tel',      // 5 PhonePad
    'text',     // 6 NamePhonePad
    'email',    // 7 EmailAddress
    'decimal',  // 8 DecimalPad
    'text',     // 9 Twitter
    'search',   // 10 WebSearch
    'numeric',  // 11 ASCIICapableNumberPad
  ];

  // Return key type -> enterkeyhint, whose values are enter, done, go, next, previous, search and
  // send: the branded search keys search, the action keys go.
  const enterKeyHints = [
    'enter',   // 0 Default
    'go',      // 1 Go
    'search',  // 2 Google
    'go',      // 3 Join
    'next',    // 4 Next
    'go',      // 5 Route
    'search',  // 6 Search
    'send',    // 7 Send
    'search',  // 8 Yahoo
    'done',    // 9 Done
    'go',      // 10 EmergencyCall
    'next',    // 11 Continue
  ];

  const autocapitalizeValues = [
    'none',        // 0 None
    'words',       // 1 Words
    'sentences',   // 2 Sentences
    'characters',  // 3 AllCharacters
  ];

  // Text content type (the toolkit's names) -> autocomplete token.
  const autocompleteTokens = {
    'username': 'username',
    'password': 'current-password',
    'new-password': 'new-password',
    'one-time-code': 'one-time-code',
    'name': 'name',
    'given-name': 'given-name',
    'middle-name': 'additional-name',
    'family-name': 'family-name',
    // HTML names no place; an address is the nearest thing a browser can offer.
    'location': 'street-address',
    'full-street-address': 'street-address',
    'street-address-line1': 'address-line1',
    'street-address-line2': 'address-line2',
    'address-city': 'address-level2',
    'address-state': 'address-level1',
    // HTML has no combined token; the city is what such a field starts with.
    'address-city-and-state': 'address-level2',
    'country-name': 'country-name',
    'postal-code': 'postal-code',
    'telephone-number': 'tel',
  };

  const autocorrectionDefault = 0;
  const autocorrectionNo = 1;

  // A new toolkit input's traits (Sentences is the toolkit's default capitalisation).
  const defaults = Object.freeze({
    keyboardType: 0,
    autocorrectionType: autocorrectionDefault,
    autocapitalizationType: 2,
    returnKeyType: 0,
    secureTextEntry: false,
    textContentType: null,
  });

  function pick(table, value, fallback) {
    return Number.isInteger(value) && value >= 0 && value < table.length ? table[value] : fallback;
  }

  // The attributes for `traits` ({keyboardType, autocorrectionType, autocapitalizationType,
  // returnKeyType, secureTextEntry, textContentType}); null means "remove the attribute".
  function attributesFor(traits) {
    const attributes = {
      type: traits.secureTextEntry ? 'password' : 'text',
      inputmode: pick(inputModes, traits.keyboardType, 'text'),
      enterkeyhint: pick(enterKeyHints, traits.returnKeyType, 'enter'),
      autocapitalize: pick(autocapitalizeValues, traits.autocapitalizationType, 'sentences'),
      // A field without a content type is no autofill target: the peer is off screen, so a
      // browser's suggestion list would open where nobody sees it.
      autocomplete: autocompleteTokens[traits.textContentType] || 'off',
      autocorrect: null,
      spellcheck: null,
    };
    if (traits.autocorrectionType !== autocorrectionDefault) {
      const on = traits.autocorrectionType !== autocorrectionNo;
      attributes.autocorrect = on ? 'on' : 'off';
      attributes.spellcheck = on ? 'true' : 'false';
    }
    return attributes;
  }

  // Sets `element`'s attributes to `attributes`, touching only those that differ (a type change
  // resets a browser's editing state, so it must not happen needlessly).
  function apply(element, attributes) {
    for (const name of Object.keys(attributes)) {
      const value = attributes[name];
      if (name === 'type' && element.tagName === 'TEXTAREA') continue;
      if (value === null) {
        if (element.hasAttribute(name)) element.removeAttribute(name);
      } else if (element.getAttribute(name) !== value) {
        element.setAttribute(name, value);
      }
    }
  }

  return {defaults, attributesFor, apply, autocompleteTokens};
})();
