// Edits on UTF-16 text as the toolkit makes them: a range replaced, the caret after the
// replacement; the one edit that turns one text into another; the range that a composition
// replaces; and the halves of a surrogate pair that a browser may type one by one.
var NkbWeb = typeof NkbWeb !== 'undefined' ? NkbWeb : {};

NkbWeb.TextEdits = (function() {
  function isHighSurrogate(unit) { return unit >= 0xd800 && unit <= 0xdbff; }
  function isLowSurrogate(unit) { return unit >= 0xdc00 && unit <= 0xdfff; }

  // {text, start, end} after replacing start..end of `text` with `replacement`. The text is
  // joined when first read: a key typed into a long text is answered before anything reads it,
  // and the join would cost a pass over the whole text.
  function splice(text, start, end, replacement) {
    const caret = start + replacement.length;
    let joined = null;
    return {
      get text() {
        if (joined === null) joined = text.slice(0, start) + replacement + text.slice(end);
        return joined;
      },
      start: caret,
      end: caret,
    };
  }

  // The edit {start, end, text} that turns `before` into `after`: the longest common prefix and
  // suffix are kept and the rest replaced. Neither end splits a surrogate pair, so the edit's
  // range and text hold whole characters.
  function difference(before, after) {
    const shorter = Math.min(before.length, after.length);
    let prefix = 0;
    while (prefix < shorter && before.charCodeAt(prefix) === after.charCodeAt(prefix)) ++prefix;
    if (prefix > 0 && isHighSurrogate(before.charCodeAt(prefix - 1))) --prefix;
    let suffix = 0;
    while (suffix < shorter - prefix &&
           before.charCodeAt(before.length - 1 - suffix) ===
               after.charCodeAt(after.length - 1 - suffix)) {
      ++suffix;
    }
    if (suffix > 0 && isLowSurrogate(before.charCodeAt(before.length - suffix))) --suffix;
    return {
      start: prefix,
      end: before.length - suffix,
      text: after.slice(prefix, after.length - suffix),
    };
  }

  // What of `after` stands in place of start..end of `before` ({start, end} in `before`, and the
  // `text` of `after` there): that range, widened to cover whatever else differs between the
  // two, and no further. Neither end splits a surrogate pair.
  function changedRegion(before, after, start, end) {
    const shorter = Math.min(before.length, after.length);
    let prefix = 0;
    while (prefix < start && prefix < shorter &&
           before.charCodeAt(prefix) === after.charCodeAt(prefix)) {
      ++prefix;
    }
    if (prefix > 0 && prefix < start && isHighSurrogate(before.charCodeAt(prefix - 1))) --prefix;
    let suffix = 0;
    const keptAfter = before.length - end;
    while (suffix < keptAfter && suffix < shorter - prefix &&
           before.charCodeAt(before.length - 1 - suffix) ===
               after.charCodeAt(after.length - 1 - suffix)) {
      ++suffix;
    }
    if (suffix > 0 && suffix < keptAfter &&
        isLowSurrogate(before.charCodeAt(before.length - suffix))) {
      --suffix;
    }
    return {
      start: prefix,
      end: before.length - suffix,
      text: after.slice(prefix, after.length - suffix),
    };
  }

  // Whether `text` ends in the first half of a surrogate pair, or begins with the second half.
  function endsInHighSurrogate(text) {
    return text.length > 0 && isHighSurrogate(text.charCodeAt(text.length - 1));
  }
  function beginsWithLowSurrogate(text) {
    return text.length > 0 && isLowSurrogate(text.charCodeAt(0));
  }

  return {splice, difference, changedRegion, endsInHighSurrogate, beginsWithLowSurrogate};
})();
