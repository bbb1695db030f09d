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

  // What of `after` stands in place of start..end of `before` ({start, end} in `before`, and the
  // `text` of `after` there): that range, widened to cover whatever else differs between the
  // two, and no further. Without a range, the one edit that turns `before` into `after`: the
  // longest common prefix and suffix kept, the rest replaced. One scan from each end, which
  // never splits a surrogate pair (a range's own ends are the caller's to choose).
  function changedRegion(before, after, start, end) {
    const prefixLimit = start === undefined ? Infinity : start;
    const suffixLimit = end === undefined ? Infinity : before.length - end;
    const shorter = Math.min(before.length, after.length);
    let prefix = 0;
    while (prefix < prefixLimit && prefix < shorter &&
           before.charCodeAt(prefix) === after.charCodeAt(prefix)) {
      ++prefix;
    }
    if (prefix > 0 && prefix < prefixLimit && isHighSurrogate(before.charCodeAt(prefix - 1))) {
      --prefix;
    }
    let suffix = 0;
    while (suffix < suffixLimit && suffix < shorter - prefix &&
           before.charCodeAt(before.length - 1 - suffix) ===
               after.charCodeAt(after.length - 1 - suffix)) {
      ++suffix;
    }
    if (suffix > 0 && suffix < suffixLimit &&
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

  return {splice, changedRegion, endsInHighSurrogate, beginsWithLowSurrogate};
})();
