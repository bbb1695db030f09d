// An input method composing into the focused input, through each engine's own route: CDP's
// Input.imeSetComposition in Chromium, Firefox's TextInputProcessor in the browser's chrome
// window (the widget-level route a native input method takes), and in WebKit GTK's own input
// method, which composes one character typed by its code point (Ctrl+Shift+U, hex digits, Space).
'use strict';

// Why a test of marked text of its own choosing cannot run in WebKit.
const hexOnly = 'GTK\'s own input method composes only a code point typed in hex';

// A chrome-scope script in Firefox's browser window: `source` is a function of that window and
// `args`, run with the window's TextInputProcessor (made at the first call) as `this`.
async function inChromeWindow(page, source, ...args) {
  const connection = page.browser().connection;
  const {result: {contexts}} =
      await connection.send('browsingContext.getTree', {'moz:scope': 'chrome'});
  const window = contexts.find((context) => context.url.startsWith('chrome://browser/'));
  const {result} = await connection.send('script.callFunction', {
    functionDeclaration: `function (...args) {
      if (!window.nkbInputProcessor) {
        window.nkbInputProcessor = Cc['@mozilla.org/text-input-processor;1']
            .createInstance(Ci.nsITextInputProcessor);
      }
      const processor = window.nkbInputProcessor;
      if (!processor.beginInputTransactionForTests(window)) throw new Error('no input transaction');
      return (${source}).apply(processor, args);
    }`,
    arguments: args.map((value) => ({type: typeof value, value})),
    target: {context: window.context},
    awaitPromise: true,
    'moz:scope': 'chrome',
  });
  if (result.type === 'exception') throw new Error(result.exceptionDetails.text);
  return result.result.value;
}

const routes = {
  chromium: async (page) => {
    const session = await page.createCDPSession();
    return {
      compose: (text, start, end) => session.send(
          'Input.imeSetComposition', {text, selectionStart: start, selectionEnd: end}),
      commit: (text) => session.send('Input.insertText', {text}),
      close: () => session.detach(),
    };
  },
  firefox: async (page) => ({
    // The marked text as clauses: the part selected in it (the input method's target clause)
    // apart from the rest, the caret at its end.
    compose: (text, start, end) => inChromeWindow(page, function(text, start, end) {
      this.setPendingCompositionString(text);
      const clauses = [[start, this.ATTR_RAW_CLAUSE], [end - start, this.ATTR_SELECTED_CLAUSE],
        [text.length - end, this.ATTR_RAW_CLAUSE]];
      for (const [length, kind] of clauses) {
        if (length > 0) this.appendClauseToPendingComposition(length, kind);
      }
      if (start === end) this.setCaretInPendingComposition(end);
      this.flushPendingComposition();
    }, text, start, end),
    // The commit crosses from the browser's process to the page's: the page has seen it end
    // before the driver's keys may type again (they cannot while the page still composes).
    commit: async (text) => {
      await page.evaluate(() => {
        window.nkbCompositionEnded = false;
        addEventListener(
            'compositionend', () => window.nkbCompositionEnded = true, {once: true, capture: true});
      });
      await inChromeWindow(page, function(text) {
        this.commitCompositionWith(text);
      }, text);
      await page.waitForFunction(() => window.nkbCompositionEnded);
    },
    close: async () => {},
  }),
  webkit: async (page) => ({
    compose: () => {
      throw new Error(hexOnly);
    },
    // Each code point of `text` typed by its hex value and committed by Space, in one sequence
    // of key actions.
    commit: (text) => page.keys([...text].flatMap((character) => [
      ['keyDown', '\uE009'], ['keyDown', '\uE008'], ['keyDown', 'u'], ['keyUp', 'u'],
      ['keyUp', '\uE008'], ['keyUp', '\uE009'],
      ...[...character.codePointAt(0).toString(16)].flatMap(
          (digit) => [['keyDown', digit], ['keyUp', digit]]),
      ['keyDown', ' '], ['keyUp', ' '],
    ])),
    close: async () => {},
  }),
};

// Resolves to {compose(text, start, end), commit(text), close()} for `page`'s engine. compose()
// sets the marked text with that part of it selected (the caret at its end by default); commit()
// ends the composition with `text` (Chromium and Firefox; in WebKit it composes each character).
async function inputMethod(page) {
  const route = await routes[page.engine || 'chromium'](page);
  return {
    compose: (text, start = text.length, end = start) => route.compose(text, start, end),
    commit: (text) => route.commit(text),
    close: () => route.close(),
  };
}

// Composes each of `steps` (a text with the caret at its end, or {text, start, end} with that
// part of it selected), then commits `committed`.
async function compose(page, steps, committed) {
  const method = await inputMethod(page);
  for (const step of steps) {
    const {text, start, end} = typeof step === 'string' ? {text: step} : step;
    await method.compose(text, start, end);
  }
  await method.commit(committed);
  await method.close();
}

module.exports = {compose, hexOnly, inputMethod};
