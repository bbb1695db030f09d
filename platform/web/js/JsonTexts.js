// JSON texts read with the page's own JSON.parse, to the toolkit's rules: what the C++ side reads
// elsewhere with nlohmann/json. JSON.parse alone would take more: lone surrogate escapes, numbers
// beyond a double's range (as Infinity) and any depth. Parsed documents stay here, each value a
// numbered node that the C++ side asks about (BrowserJsonReader.cpp).
var NkbWeb = typeof NkbWeb !== 'undefined' ? NkbWeb : {};

NkbWeb.JsonTexts = (function() {
  // Refuses bytes that are not UTF-8, and skips one leading byte-order mark as the toolkit does.
  const decoder = new TextDecoder('utf-8', {fatal: true});
  const encoder = new TextEncoder();
  const keyDecoder = new TextDecoder('utf-8');

  // Whether `text` holds a surrogate code unit that is not half of a pair.
  function hasLoneSurrogate(text) {
    for (let at = 0; at < text.length; ++at) {
      const unit = text.charCodeAt(at);
      if (unit < 0xD800 || unit > 0xDFFF) continue;
      const next = at + 1 < text.length ? text.charCodeAt(at + 1) : 0;
      if (unit > 0xDBFF || next < 0xDC00 || next > 0xDFFF) return true;
      ++at;
    }
    return false;
  }

  // Whether anything (a container, a key, a value) sits inside `limit` open arrays and objects.
  // Exact for a valid text; an invalid one is refused by JSON.parse anyway.
  function nestsDeeper(text, limit) {
    let depth = 0;
    for (let at = 0; at < text.length; ++at) {
      const c = text.charCodeAt(at);
      if (c === 0x5D || c === 0x7D) {  // ] }
        --depth;
      } else if (c === 0x20 || c === 0x0A || c === 0x0D || c === 0x09 || c === 0x2C || c === 0x3A) {
        // white space , :
      } else if (depth >= limit) {
        return true;
      } else if (c === 0x5B || c === 0x7B) {  // [ {
        ++depth;
      } else if (c === 0x22) {  // a string: to its closing quote
        for (++at; at < text.length && text.charCodeAt(at) !== 0x22; ++at) {
          if (text.charCodeAt(at) === 0x5C) ++at;
        }
      }
    }
    return false;
  }

  // No lone surrogate in any string or key (the text was UTF-8, so they came from escapes) and
  // no number beyond a double's range.
  function wellFormed(value) {
    if (typeof value === 'number') return Number.isFinite(value);
    if (typeof value === 'string') return !hasLoneSurrogate(value);
    if (Array.isArray(value)) return value.every(wellFormed);
    if (value !== null && typeof value === 'object') {
      for (const key of Object.keys(value)) {
        if (hasLoneSurrogate(key) || !wellFormed(value[key])) return false;
      }
    }
    return true;
  }

  // The value of a UTF-8 text, or undefined when the toolkit refuses it.
  function parse(bytes, maxDepth) {
    let text;
    try {
      text = decoder.decode(bytes);
    } catch (notUtf8) {
      return undefined;
    }
    if (nestsDeeper(text, maxDepth)) return undefined;
    let value;
    try {
      value = JSON.parse(text);
    } catch (notJson) {
      return undefined;
    }
    return wellFormed(value) ? value : undefined;
  }

  // The parsed documents: each an array of the values reached so far, node 0 the top level.
  const documents = new Map();
  let lastDocument = 0;

  function open(bytes, maxDepth) {
    const value = parse(bytes, maxDepth);
    if (value === undefined) return 0;
    documents.set(++lastDocument, [value]);
    return lastDocument;
  }

  function close(document) { documents.delete(document); }

  function valueAt(document, node) {
    const nodes = documents.get(document);
    return nodes && node >= 0 && node < nodes.length ? nodes[node] : null;
  }

  function add(document, value) {
    const nodes = documents.get(document);
    nodes.push(value);
    return nodes.length - 1;
  }

  // The kinds in JsonDocument::Kind's order.
  const Kind = {null: 0, boolean: 1, number: 2, string: 3, array: 4, object: 5};
  function kind(value) {
    if (value === null) return Kind.null;
    if (Array.isArray(value)) return Kind.array;
    return Kind[typeof value] !== undefined ? Kind[typeof value] : Kind.null;
  }

  function isObject(value) { return kind(value) === Kind.object; }

  // Every number as a double, and a zero never -0 (the toolkit's "-0" is the integer 0).
  function number(document, node) {
    const value = valueAt(document, node);
    return typeof value === 'number' && value !== 0 ? value : 0;
  }

  // A member of the object itself, never one it inherits ("constructor", "toString"); `key` is
  // UTF-8.
  function member(document, node, keyBytes) {
    const key = keyDecoder.decode(keyBytes);
    const value = valueAt(document, node);
    if (!isObject(value) || !Object.prototype.hasOwnProperty.call(value, key)) return -1;
    return add(document, value[key]);
  }

  function element(document, node, index) {
    const value = valueAt(document, node);
    if (!Array.isArray(value) || index < 0 || index >= value.length) return -1;
    return add(document, value[index]);
  }

  // The object's keys, each a new string node.
  function memberNames(document, node) {
    const value = valueAt(document, node);
    return isObject(value) ? Object.keys(value).map((key) => add(document, key)) : [];
  }

  function utf8(document, node) {
    const value = valueAt(document, node);
    return encoder.encode(typeof value === 'string' ? value : '');
  }

  return {
    parse,
    open,
    close,
    valueAt,
    kind,
    isObject,
    number,
    member,
    element,
    memberNames,
    utf8,
  };
})();
