// Checks of what a game passes in: each wrong value throws a TypeError at once, naming the key
// and what it accepts, so that nothing reaches the bridge as a silent default.

export function describe(value) {
  if (value === null) return 'null';
  if (Array.isArray(value)) return 'an array';
  if (typeof value === 'string') return JSON.stringify(value);
  if (typeof value === 'object') return 'an object';
  return typeof value === 'number' || typeof value === 'boolean' ? String(value) : typeof value;
}

export function fail(key, accepts, value) {
  throw new TypeError(`nkb: ${key} must be ${accepts}; got ${describe(value)}`);
}

export function isPlainObject(value) {
  if (value === null || typeof value !== 'object' || Array.isArray(value)) return false;
  const prototype = Object.getPrototypeOf(value);
  return prototype === Object.prototype || prototype === null;
}

// An object whose keys are all among `known`.
export function checkObject(key, value, known) {
  if (!isPlainObject(value)) fail(key, 'an object', value);
  for (const name of Object.keys(value)) {
    if (!known.includes(name)) {
      throw new TypeError(
          `nkb: ${key} has no key ${JSON.stringify(name)}; it takes ${known.join(', ')}`);
    }
  }
  return value;
}

export function checkString(key, value) {
  if (typeof value !== 'string') fail(key, 'a string', value);
  return value;
}

export function checkBoolean(key, value) {
  if (typeof value !== 'boolean') fail(key, 'true or false', value);
  return value;
}

const int32Min = -0x80000000;
const int32Max = 0x7fffffff;

export function checkInteger(key, value, min = int32Min, max = int32Max) {
  if (!Number.isInteger(value) || value < min || value > max) {
    fail(key, `an integer from ${min} to ${max}`, value);
  }
  return value;
}

// A rectangle {x, y, width, height} of four finite numbers (CSS pixels).
export function checkRect(key, rect) {
  checkObject(key, rect, ['x', 'y', 'width', 'height']);
  for (const name of ['x', 'y', 'width', 'height']) {
    if (typeof rect[name] !== 'number' || !Number.isFinite(rect[name])) {
      fail(`${key}.${name}`, 'a finite number (CSS pixels)', rect[name]);
    }
  }
  return rect;
}

// The text that C receives is UTF-8: a lone surrogate has none, so it becomes U+FFFD here, as the
// bridge reads any text that is not well formed.
export function wellFormed(text) {
  return text.replace(
      /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g, '\uFFFD');
}
