// User-perceived characters (grapheme clusters) as the browser finds them: Intl.Segmenter runs
// the same Unicode rules that the toolkit asks ICU for elsewhere.
var NkbWeb = typeof NkbWeb !== 'undefined' ? NkbWeb : {};

NkbWeb.Graphemes = (function() {
  let segmenter = null;
  function segments(text) {
    if (!segmenter) segmenter = new Intl.Segmenter(undefined, {granularity: 'grapheme'});
    return segmenter.segment(text);
  }

  // Where a backspace at `offset` deletes from: the start of the character holding offset - 1.
  function previousBoundary(text, offset) {
    offset = Math.min(offset, text.length);
    if (offset <= 0) return 0;
    return segments(text).containing(offset - 1).index;
  }

  // The end of every character, in order; the last is the text's length.
  function ends(text) {
    const found = [];
    for (const piece of segments(text)) found.push(piece.index + piece.segment.length);
    return found;
  }

  return {previousBoundary, ends};
})();
