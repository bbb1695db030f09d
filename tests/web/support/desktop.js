// A private Linux desktop for the browsers that a screen reader reads through AT-SPI: an X server
// (Xvfb) and a D-Bus session bus of the test's own, on which the accessibility bus starts when the
// first browser asks for it; and Chromium, Firefox or WebKit's MiniBrowser on a page, under that
// desktop, with accessibility on. Every process starts in a process group of its own and is ended
// through it, by its id. Nothing of the machine's own display, buses or home is used.
'use strict';

const {spawn, execFile} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const minibrowser = ['/usr/lib/x86_64-linux-gnu', '/usr/lib/aarch64-linux-gnu', '/usr/lib']
                        .map((folder) => path.join(folder, 'webkit2gtk-4.1', 'MiniBrowser'))
                        .find((file) => fs.existsSync(file));
const browsers = {
  chromium: process.env.NKB_CHROMIUM || '/usr/bin/chromium',
  firefox: '/usr/bin/firefox-esr',
  webkit: minibrowser,
};
const python = '/usr/bin/python3';
const reader = path.join(__dirname, 'screen-reader.py');

// Why this machine cannot run the desktop, or null when it can.
function missing() {
  const needed =
      ['/usr/bin/Xvfb', '/usr/bin/dbus-daemon', python, browsers.chromium, browsers.firefox];
  const absent = needed.filter((file) => !fs.existsSync(file));
  if (!browsers.webkit) absent.push('MiniBrowser (libwebkit2gtk-4.1-0)');
  if (!fs.existsSync('/usr/lib/python3/dist-packages/pyatspi')) absent.push('python3-pyatspi');
  return absent.length > 0 ? `missing ${absent.join(', ')} (scripts/setup installs them)` : null;
}

// Starts `command` in a process group of its own; resolves with the child and the first line it
// writes to file descriptor `fd` (how Xvfb and dbus-daemon say they are ready).
function startAndRead(command, args, env, fd) {
  const stdio = ['ignore', 'ignore', 'pipe', 'pipe'];
  if (fd === 1) stdio[1] = 'pipe';
  const child = spawn(command, args, {env, stdio, detached: true});
  let errors = '';
  child.stderr.on('data', (chunk) => errors += chunk);
  return new Promise((resolve, reject) => {
    let line = '';
    child.stdio[fd].on('data', (chunk) => {
      line += chunk;
      if (line.includes('\n')) resolve({child, line: line.trim()});
    });
    child.on('exit', (code) => reject(new Error(`${command} ended (${code}): ${errors}`)));
    child.on('error', reject);
  });
}

// Ends the process group that `child` leads, and waits for its leader.
function endGroup(child) {
  if (!child || child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
  const ended = new Promise((resolve) => child.once('exit', resolve));
  try {
    process.kill(-child.pid, 'SIGTERM');
  } catch {
    return Promise.resolve();
  }
  return ended;
}

async function startDesktop() {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'nkb-desktop-'));
  fs.chmodSync(home, 0o700);
  const base = {
    PATH: process.env.PATH,
    HOME: home,
    XDG_RUNTIME_DIR: home,
    XDG_CONFIG_HOME: path.join(home, 'config'),
    XDG_CACHE_HOME: path.join(home, 'cache'),
    XDG_DATA_HOME: path.join(home, 'data'),
    LANG: 'C.UTF-8',
  };
  const started = [];
  try {
    const x = await startAndRead(
        '/usr/bin/Xvfb', ['-displayfd', '3', '-screen', '0', '1024x768x24', '-nolisten', 'tcp'],
        base, 3);
    started.push(x.child);
    const bus = await startAndRead(
        '/usr/bin/dbus-daemon', ['--session', '--nofork', '--print-address=1'], base, 1);
    started.push(bus.child);
    const env = {
      ...base,
      DISPLAY: `:${x.line}`,
      DBUS_SESSION_BUS_ADDRESS: bus.line,
      GDK_BACKEND: 'x11',
      // Toolkit accessibility on, as a desktop with a screen reader running has it.
      GNOME_ACCESSIBILITY: '1',
      GTK_A11Y: 'atspi',
    };
    return {env, home, processes: started, stop: () => stopAll(started, home)};
  } catch (error) {
    await stopAll(started, home);
    throw error;
  }
}

// The bus's group holds what it started on demand (the accessibility bus and its registry).
async function stopAll(processes, home) {
  for (const child of processes.reverse()) await endGroup(child);
  fs.rmSync(home, {recursive: true, force: true});
}

// A browser (`chromium`, `firefox` or `webkit`) on `url` under `desktop`; resolves with {stop}.
function openBrowser(desktop, name, url) {
  let args;
  if (name === 'firefox') {
    const profile = fs.mkdtempSync(path.join(desktop.home, 'firefox-'));
    fs.writeFileSync(path.join(profile, 'user.js'), [
      'user_pref("accessibility.force_disabled", -1);',
      'user_pref("browser.shell.checkDefaultBrowser", false);',
      'user_pref("browser.aboutwelcome.enabled", false);',
      'user_pref("browser.newtabpage.enabled", false);',
      'user_pref("datareporting.policy.dataSubmissionEnabled", false);',
      'user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);',
    ].join('\n'));
    args = ['--no-remote', '--new-instance', '--profile', profile, url];
  } else if (name === 'chromium') {
    // A window, not headless: only a window's tree reaches the accessibility bus.
    const profile = fs.mkdtempSync(path.join(desktop.home, 'chromium-'));
    args = [
      '--no-sandbox', '--force-renderer-accessibility', '--no-first-run',
      '--no-default-browser-check', `--user-data-dir=${profile}`, url,
    ];
  } else {
    args = [url];
  }
  const child = spawn(browsers[name], args, {env: desktop.env, stdio: 'ignore', detached: true});
  return {stop: () => endGroup(child)};
}

// What the screen reader reads of the page at each of `titles` (screen-reader.py), pressing the
// button `press` once it has read the first.
function readPage(desktop, titles, {press} = {}) {
  const args = [reader, ...titles, ...(press ? ['--press', press] : [])];
  return new Promise((resolve, reject) => {
    execFile(python, args, {env: desktop.env, timeout: 90000}, (error, stdout, stderr) => {
      if (error) {
        reject(new Error(`screen-reader.py: ${stderr || error.message}`));
      } else {
        resolve(JSON.parse(stdout));
      }
    });
  });
}

module.exports = {missing, startDesktop, openBrowser, readPage};
