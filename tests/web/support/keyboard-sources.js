// The soft keyboard as a headless browser can be made to show it, once for each way a phone's
// browser reports one: the viewport shrinking, the visual viewport alone shrinking, and the
// VirtualKeyboard API's geometry. A headless page has no keyboard of its own.
'use strict';

const {phone} = require('./browser');

// A visual viewport of our own, installed before the page's scripts run: a browser where only
// the visual viewport shrinks for the keyboard (the layout viewport keeps its height).
function installFakeVisualViewport(page) {
  return page.evaluateOnNewDocument((width, height) => {
    const viewport = new EventTarget();
    Object.assign(viewport, {width, height, scale: 1, offsetTop: 0, offsetLeft: 0});
    Object.defineProperty(window, 'visualViewport', {value: viewport, configurable: true});
    window.setFakeViewport = (visibleHeight) => {
      viewport.height = visibleHeight;
      viewport.dispatchEvent(new Event('resize'));
    };
  }, phone.width, phone.height);
}

// A browser that reports no keyboard at all: neither a visual viewport nor the VirtualKeyboard
// API (a desktop browser of old, or one that hides both).
function removeKeyboardReports(page) {
  return page.evaluateOnNewDocument(() => {
    Object.defineProperty(window, 'visualViewport', {value: undefined, configurable: true});
    Object.defineProperty(navigator, 'virtualKeyboard', {value: undefined, configurable: true});
  });
}

// How each source shows a keyboard of `height` CSS pixels, or none for 0. `beforeLoad`, where
// given, prepares the page before its scripts run.
const keyboardSources = {
  'viewport shrink': {
    show: (page, height) => page.setViewport({...phone, height: phone.height - height}),
  },
  'visual viewport alone': {
    beforeLoad: installFakeVisualViewport,
    show: (page, height) =>
        page.evaluate((visible) => setFakeViewport(visible), phone.height - height),
  },
  'VirtualKeyboard geometry': {
    notIn: {
      firefox: 'Firefox has no VirtualKeyboard API',
      webkit: 'WebKit has no VirtualKeyboard API',
    },
    show: (page, height) => page.evaluate(
        (height) => {
          const top = window.innerHeight - height;
          Object.defineProperty(
              navigator.virtualKeyboard, 'boundingRect',
              {value: new DOMRect(0, top, window.innerWidth, height), configurable: true});
          navigator.virtualKeyboard.dispatchEvent(new Event('geometrychange'));
        },
        height),
  },
};

module.exports = {
  keyboardSources,
  installFakeVisualViewport,
  removeKeyboardReports
};
