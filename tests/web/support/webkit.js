// WebKitGTK, driven through WebKitWebDriver (W3C WebDriver over HTTP) in a private X server, with
// the part of puppeteer's Page API that the tests use. WebKitGTK has no headless mode: MiniBrowser
// runs in its own window on an Xvfb of ours. Classic WebDriver has no script-before-load and no
// console events: pages are prepared by a script that the test server puts first into them
// (server.preload), and the console's lines and the page's errors are collected in the page and
// handed over with the answer of every command.
'use strict';

const {EventEmitter} = require('node:events');
const {spawn} = require('node:child_process');
const fs = require('node:fs');
const net = require('node:net');

const miniBrowser = process.env.NKB_MINIBROWSER ||
    '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

// Puppeteer's key names as WebDriver's key codes; any other key is its own character.
const keyCodes = {
  Backspace: '\uE003',
  Tab: '\uE004',
  Enter: '\uE007',
  Shift: '\uE008',
  Control: '\uE009',
  Alt: '\uE00A',
  Escape: '\uE00C',
  Space: ' ',
  PageUp: '\uE00E',
  PageDown: '\uE00F',
  End: '\uE010',
  Home: '\uE011',
  ArrowLeft: '\uE012',
  ArrowUp: '\uE013',
  ArrowRight: '\uE014',
  ArrowDown: '\uE015',
  Delete: '\uE017',
  Meta: '\uE03D',
};

// The script that every page gets first: it keeps the console's lines and the uncaught errors
// until the next command collects them.
const collector = `(() => {
  const kept = window.nkbHarnessEvents = [];
  for (const level of ['log', 'info', 'warn', 'error', 'debug']) {
    const original = console[level].bind(console);
    console[level] = (...values) => {
      kept.push({console: values.map(String).join(' ')});
      original(...values);
    };
  }
  const error = (value) => ({name: value && value.name || 'Error',
    message: value && value.message || String(value), stack: value && value.stack || ''});
  addEventListener('error', (event) => kept.push({error: error(event.error || event.message)}));
  addEventListener('unhandledrejection', (event) => kept.push({error: error(event.reason)}));
})();`;

// The page's part of every command: runs `body` (an expression giving a promise), then answers
// with its outcome and the events kept since the last command, as JSON.
function pageScript(body) {
  return `const done = arguments[arguments.length - 1];
const args = arguments[0];
const events = () => (window.nkbHarnessEvents || []).splice(0);
const failure = (error) => ({name: error && error.name || 'Error',
  message: error && error.message || String(error)});
Promise.resolve().then(() => ${body}).then(
  (value) => done(JSON.stringify({value, undefined: value === undefined, events: events()})),
  (error) => done(JSON.stringify({error: failure(error), events: events()})));`;
}

function callable(fn) { return typeof fn === 'function' ? `(${fn})` : `(() => (${fn}))`; }

class WebDriverError extends Error {
  constructor(command, value) {
    super(`WebDriver ${command}: ${value.error}: ${value.message}`);
    this.name = value.error === 'script timeout' ? 'TimeoutError' : 'WebDriverError';
  }
}

// A WebDriver session's commands, over HTTP.
class Session {
  constructor(origin) { this.origin = origin; }

  async command(method, path, body) {
    const url = this.id ? `${this.origin}/session/${this.id}${path}` : `${this.origin}${path}`;
    const response = await fetch(url, {
      method,
      headers: {'Content-Type': 'application/json; charset=utf-8'},
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const {value} = await response.json();
    if (!response.ok) throw new WebDriverError(`${method} ${path}`, value);
    return value;
  }

  async start(capabilities) {
    const {sessionId} = await this.command('POST', '/session', {capabilities});
    this.id = sessionId;
  }
}

// Resolves once `child` is gone (at once if it is already).
function exited(child) {
  if (child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
  return new Promise((resolve) => child.once('exit', resolve));
}

// A private X server on a free display: Xvfb names the display it took on a pipe of ours once it
// accepts clients.
async function startXvfb() {
  // Tall enough for a phone's window at pixel ratio 3.
  const xvfb = spawn(
      'Xvfb', ['-displayfd', '3', '-screen', '0', '1500x2800x24', '-nolisten', 'tcp'],
      {stdio: ['ignore', 'ignore', 'pipe', 'pipe']});
  let stderr = '';
  xvfb.stderr.on('data', (chunk) => stderr += chunk);
  const display = await new Promise((resolve, reject) => {
    let named = '';
    xvfb.stdio[3].on('data', (chunk) => {
      named += chunk;
      if (named.includes('\n')) resolve(`:${named.trim()}`);
    });
    xvfb.once('exit', () => reject(new Error(`Xvfb did not start: ${stderr}`)));
    xvfb.once('error', reject);
  });
  return {display, process: xvfb};
}

// A loopback port that is free now.
function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const {port} = server.address();
      server.close(() => resolve(port));
    });
  });
}

// Resolves once something accepts connections on `port`, or rejects when `child` ends first.
// The driver announces nothing when it listens: each refused attempt is followed by the next.
function accepting(port, child) {
  return new Promise((resolve, reject) => {
    let gone = false;
    child.once('exit', () => {
      gone = true;
      reject(new Error('WebKitWebDriver ended before it listened'));
    });
    const attempt = () => {
      const socket = net.connect(port, '127.0.0.1');
      socket.once('connect', () => {
        socket.destroy();
        resolve();
      });
      socket.once('error', () => {
        socket.destroy();
        if (!gone) setImmediate(attempt);
      });
    };
    attempt();
  });
}

// WebDriver's value for puppeteer's key name: a key code, or the character ('KeyA' is 'a').
function keyValue(key) {
  if (keyCodes[key]) return keyCodes[key];
  const named = /^(?:Key([A-Z])|Digit([0-9]))$/.exec(key);
  return named ? (named[1] || named[2]).toLowerCase() : key;
}

// One page, in the session's one window: puppeteer's Page API as far as the tests use it.
class WebKitPage extends EventEmitter {
  constructor(browser) {
    super();
    this.browser = browser;
    this.session = browser.session;
    this.preloads = [];
    this.keyboard = {
      type: (text) => this.keys([...text].flatMap((key) => [['keyDown', key], ['keyUp', key]])),
      press: (key) => this.keys([['keyDown', keyValue(key)], ['keyUp', keyValue(key)]]),
      down: (key) => this.keys([['keyDown', keyValue(key)]]),
      up: (key) => this.keys([['keyUp', keyValue(key)]]),
    };
    // No touch events come from WebDriver here: a tap is the mouse's click.
    this.mouse = {click: (x, y) => this.click(x, y)};
    this.touchscreen = {tap: (x, y) => this.click(x, y)};
  }

  keys(steps) {
    return this.session.command('POST', '/actions', {
      actions: [{
        type: 'key',
        id: 'keyboard',
        actions: steps.map(([type, value]) => ({type, value})),
      }],
    });
  }

  click(x, y) {
    return this.session.command('POST', '/actions', {
      actions: [{
        type: 'pointer',
        id: 'mouse',
        parameters: {pointerType: 'mouse'},
        actions: [
          {type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport'},
          {type: 'pointerDown', button: 0},
          {type: 'pointerUp', button: 0},
        ],
      }],
    });
  }

  async tap(selector) {
    const {x, y} = await this.evaluate((selector) => {
      const box = document.querySelector(selector).getBoundingClientRect();
      return {x: box.left + box.width / 2, y: box.top + box.height / 2};
    }, selector);
    await this.click(x, y);
  }

  // Runs `body` in the page with `args`; hands the events that came with the answer to the
  // listeners, then gives the value or throws the page's error.
  async run(body, args) {
    const answer = JSON.parse(await this.session.command(
        'POST', '/execute/async', {script: pageScript(body), args: [args]}));
    for (const event of answer.events || []) {
      if (event.console !== undefined) this.emit('console', {text: () => event.console});
      if (event.error !== undefined) {
        const error = new Error(event.error.message);
        error.name = event.error.name;
        this.emit('pageerror', error);
      }
    }
    if (answer.error) {
      const error = new Error(answer.error.message);
      error.name = answer.error.name;
      throw error;
    }
    return answer.undefined ? undefined : answer.value;
  }

  evaluate(fn, ...args) { return this.run(`${callable(fn)}(...args)`, args); }

  // `fn(element, ...args)` for the first element that `selector` matches.
  $eval(selector, fn, ...args) {
    return this.run(`${callable(fn)}(document.querySelector(args[0]), ...args.slice(1))`,
        [selector, ...args]);
  }

  // Checks `fn` at every frame until it holds; gives {jsonValue()} of its value, as puppeteer's
  // handle does, or throws a TimeoutError after `timeout` ms (puppeteer's 30 s by default).
  async waitForFunction(fn, {timeout = 30000} = {}, ...args) {
    const value = await this.run(`new Promise((resolve, reject) => {
      const check = ${callable(fn)};
      const since = performance.now();
      const poll = () => Promise.resolve().then(() => check(...args)).then((value) => {
        if (value) return resolve(value);
        if (${timeout} > 0 && performance.now() - since > ${timeout}) {
          const error = new Error('Waiting failed: ${timeout}ms exceeded');
          error.name = 'TimeoutError';
          return reject(error);
        }
        requestAnimationFrame(poll);
      }, reject);
      poll();
    })`, args);
    return {jsonValue: async () => value};
  }

  // Queues `fn(...args)` to run before the scripts of the pages that goto() loads from now on.
  async evaluateOnNewDocument(fn, ...args) {
    this.preloads.push(`(${fn})(...${JSON.stringify(args)});`);
  }

  // Sizes the window so that the page's viewport is `width`×`height` CSS pixels (the window's
  // least width where it is narrower), and waits until the page has that size.
  async setViewport({width, height}) {
    const frame = await this.browser.windowFrame();
    const rect = await this.session.command(
        'POST', '/window/rect', {width: width + frame.width, height: height + frame.height});
    const shownWidth = Math.max(width, rect.width - frame.width);
    await this.waitForFunction(
        (width, height) => innerWidth === width && innerHeight === height, {}, shownWidth, height);
  }

  async goto(url) {
    const address = new URL(url);
    address.searchParams.set(
        'nkb-preload', this.browser.server.preload([collector, ...this.preloads].join('\n')));
    await this.session.command('POST', '/url', {url: address.href});
  }

  async url() {
    const address = new URL(await this.session.command('GET', '/url'));
    address.searchParams.delete('nkb-preload');
    return address.href;
  }

  async screenshot({path}) {
    const png = Buffer.from(await this.session.command('GET', '/screenshot'), 'base64');
    if (path) fs.writeFileSync(path, png);
    return png;
  }

  createCDPSession() { throw new Error('CDP is Chromium\'s: WebKit has none'); }

  async close() { await this.session.command('POST', '/url', {url: 'about:blank'}); }
}

// Starts Xvfb, WebKitWebDriver and a MiniBrowser session on them; `server` (server.js) serves the
// pages. Resolves to {newPage(), close()}.
async function launchWebKit({server}) {
  const xvfb = await startXvfb();
  const port = await freePort();
  const environment = {...process.env, DISPLAY: xvfb.display, NO_AT_BRIDGE: '1',
    GTK_IM_MODULE: 'gtk-im-context-simple', GDK_SCALE: '3'};
  delete environment.WAYLAND_DISPLAY;
  delete environment.DBUS_SESSION_BUS_ADDRESS;
  const driver = spawn('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'],
      {env: environment, stdio: 'ignore'});
  const stop = async () => {
    driver.kill();
    xvfb.process.kill();
    await Promise.all([exited(driver), exited(xvfb.process)]);
  };
  const session = new Session(`http://127.0.0.1:${port}`);
  try {
    await accepting(port, driver);
    await session.start({
      alwaysMatch: {
        'webkitgtk:browserOptions': {binary: miniBrowser, args: ['--automation']},
      },
    });
    await session.command('POST', '/timeouts', {script: 600000});
  } catch (error) {
    await stop();
    throw error;
  }
  let frame;
  const browser = {
    session,
    server,
    newPage: async () => new WebKitPage(browser),
    // The window's frame around the viewport (toolbar, borders), measured once, on the window
    // as it opened.
    async windowFrame() {
      if (!frame) {
        const rect = await session.command('GET', '/window/rect');
        const inner = JSON.parse(await session.command('POST', '/execute/sync',
            {script: 'return JSON.stringify([innerWidth, innerHeight]);', args: []}));
        frame = {width: rect.width - inner[0], height: rect.height - inner[1]};
      }
      return frame;
    },
    async close() {
      await session.command('DELETE', '').catch(() => {});
      await stop();
    },
  };
  return browser;
}

module.exports = {launchWebKit};
