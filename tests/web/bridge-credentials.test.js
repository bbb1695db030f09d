// Credentials through the real bridge: the browser's autofill of the user name and password
// reaches the engine, and nkb_saveCredentials hands them to the Credential Management API (or,
// in a browser without it, submits the login form) for the page's host or a parent domain of it,
// and for no other domain and no public suffix, which the browser's cookie rules tell (the pages
// are served under real-looking host names too). The outcome goes to the system log (the
// console), which never carries the password.
'use strict';

const assert = require('node:assert/strict');
const {test, useBrowser} = require('./support/fixture');
const {AutofillType} = require('./support/codes');
const {openEnginePage, waitForCallbacks, focusField, recordConsole} = require('./support/engine');

const fixture = useBrowser({
  hosts: ['user.github.io', 'www.example.co.uk'],
  notIn: {webkit: 'WebKit pages are served on the loopback address alone'},
});
// The tests of the browser's PasswordCredential, which Firefox lacks.
const passwordCredential = {notIn: {firefox: 'Firefox has no PasswordCredential'}};

const account = 'ada@example.com';
const password = 'hunter2-Zq9';

// Records the console and replaces navigator.credentials.store with a stub that keeps what it
// was given in `storedCredentials`.
async function stubCredentialStore(page) {
  recordConsole(page);
  await page.evaluateOnNewDocument(() => {
    window.storedCredentials = [];
    navigator.credentials.store = (credential) => {
      storedCredentials.push({
        isPasswordCredential: credential instanceof PasswordCredential,
        id: credential.id,
        password: credential.password,
      });
      return Promise.resolve(credential);
    };
  });
}

// What a browser does when the user picks a saved login: it writes the user name and password
// into the fields whose autocomplete asks for them, each with an `input` event (Chromium gives
// insertReplacementText; some browsers give no input type).
function autofill(page, user, secret) {
  return page.evaluate((user, secret) => {
    const fill = (token, value, init) => {
      const element = document.querySelector(`[autocomplete="${token}"]`);
      element.value = value;
      element.dispatchEvent(new InputEvent('input', init));
    };
    fill('username', user, {inputType: 'insertReplacementText', data: user});
    fill('current-password', secret, {});
  }, user, secret);
}

// Asks the bridge to save for `domain`; resolves to the log lines it wrote, up to its outcome
// (failing when none comes within puppeteer's usual 30 s).
async function saveCredentials(page, domain) {
  const first = page.consoleLines.length;
  await page.evaluate((domain) => engine.saveCredentials(domain), domain);
  const outcome = /^Saved credentials|^Save credentials failed|not filled in$/;
  const giveUp = Date.now() + 30000;
  for (;;) {
    const lines = page.consoleLines.slice(first);
    if (lines.some((line) => outcome.test(line))) return lines;
    if (Date.now() > giveUp) throw new Error(`no outcome logged for ${domain}: ${lines}`);
    await new Promise((resolve) => {
      page.once('console', resolve);
      setTimeout(resolve, giveUp - Date.now() + 1).unref();
    });
  }
}

// A page with the user name field being edited and both login fields filled by the browser.
async function filledLoginPage(beforeLoad = stubCredentialStore) {
  const page = await openEnginePage(fixture, beforeLoad);
  await focusField(page, {autofillType: AutofillType.username});
  await autofill(page, account, password);
  await waitForCallbacks(page, 'onAutofillUpdate', 2);
  return page;
}

function passwordInConsole(page) {
  return page.consoleLines.filter((line) => line.includes(password));
}

test(
    'an autofill reaches the engine and is stored for the page\'s host', passwordCredential,
    async () => {
  const page = await filledLoginPage();
  const autofills = await waitForCallbacks(page, 'onAutofillUpdate', 2);
  assert.deepEqual(
      autofills.map((call) => [call.text, call.values[0]]),
      [[account, AutofillType.username], [password, AutofillType.password]]);

  assert.deepEqual(await saveCredentials(page, '127.0.0.1'), ['Saved credentials successfully']);
  assert.deepEqual(
      await page.evaluate(() => storedCredentials),
      [{isPasswordCredential: true, id: account, password}]);
  assert.deepEqual(passwordInConsole(page), []);
  assert.deepEqual(page.pageErrors, []);
});

test('a domain that is not the page\'s host nor a parent of it is refused', async () => {
  const page = await filledLoginPage();
  for (const domain of ['example.com', '0.0.1', '27.0.0.1']) {
    assert.deepEqual(await saveCredentials(page, domain), [
      `Save credentials failed with error: the domain "${domain}" is neither this page's host ` +
          '"127.0.0.1" nor a parent domain of it',
    ]);
  }
  assert.deepEqual(await page.evaluate(() => storedCredentials), []);
  assert.deepEqual(passwordInConsole(page), []);
  assert.deepEqual(page.pageErrors, []);
});

// A page opened at `host` (Chromium resolves every name under localhost to the loopback
// address, a secure context; the fixture's hosts are mapped to it) with both login fields filled
// by the browser. `beforeLoad` runs before the page at `host` loads.
async function filledLoginPageAt(host, beforeLoad = async () => {}) {
  const page = await openEnginePage(fixture, stubCredentialStore);
  await beforeLoad(page);
  await page.goto(fixture.origin(host) + '/tests/web/pages/engine.html');
  await page.waitForFunction(() => engine.ready);
  await focusField(page, {autofillType: AutofillType.username});
  await autofill(page, account, password);
  await waitForCallbacks(page, 'onAutofillUpdate', 2);
  return page;
}

// Every cookie the browser keeps, for any domain, as "name (domain)".
async function allCookies(page) {
  const session = await page.target().createCDPSession();
  const {cookies} = await session.send('Storage.getCookies');
  await session.detach();
  return cookies.map((cookie) => `${cookie.name} (${cookie.domain})`);
}

function publicSuffixRefusal(name) {
  return `Save credentials failed with error: the domain "${name}" is a public suffix, which no ` +
      'one site may save for';
}

test(
    'a parent domain of the page\'s host is accepted, and no probe cookie is left',
    passwordCredential,
    async () => {
  for (const [host, domain] of [
           ['www.game.localhost', 'GAME.localhost.'], ['www.example.co.uk', 'example.co.uk'],
           ['user.github.io', 'user.github.io']]) {
    const page = await filledLoginPageAt(host);
    assert.deepEqual(await saveCredentials(page, domain), ['Saved credentials successfully'], host);
    assert.deepEqual(
        await page.evaluate(() => storedCredentials),
        [{isPasswordCredential: true, id: account, password}]);
    assert.deepEqual(await allCookies(page), [], host);
    assert.deepEqual(passwordInConsole(page), []);
    assert.deepEqual(page.pageErrors, []);
    await page.close();
  }
});

test(
    'a public suffix above the page\'s host is refused, as its cookies tell', passwordCredential,
    async () => {
  // "localhost" is unknown to the list, and so a public suffix by its default rule; the others
  // are listed: a private one (github.io), a country's at two levels.
  for (const [host, domains] of [
           ['user.github.io', [['github.io', 'github.io'], ['IO.', 'io']]],
           ['www.example.co.uk', [['Co.UK.', 'co.uk'], ['uk', 'uk']]],
           ['www.game.localhost', [['localhost', 'localhost']]]]) {
    const page = await filledLoginPageAt(host);
    for (const [domain, name] of domains) {
      assert.deepEqual(await saveCredentials(page, domain), [publicSuffixRefusal(name)], host);
    }
    assert.deepEqual(await page.evaluate(() => storedCredentials), []);
    assert.deepEqual(await allCookies(page), [], host);
    assert.deepEqual(passwordInConsole(page), []);
    assert.deepEqual(page.pageErrors, []);
    await page.close();
  }
});

test(
    'a public suffix not above the page\'s host is refused as any other domain', passwordCredential,
    async () => {
  const page = await filledLoginPageAt('www.game.localhost');
  for (const domain of ['Co.UK.', 'github.io', 'xn--55qx5d.cn']) {
    assert.deepEqual(await saveCredentials(page, domain), [
      `Save credentials failed with error: the domain "${domain}" is neither this page's host ` +
          '"www.game.localhost" nor a parent domain of it',
    ]);
  }
  assert.deepEqual(await page.evaluate(() => storedCredentials), []);
  assert.deepEqual(await allCookies(page), []);
  assert.deepEqual(page.pageErrors, []);
});

// The page's cookies blocked by the browser (document.cookie reads nothing and keeps nothing),
// or document.cookie throwing, as it does in a sandboxed frame.
async function blockCookies(page) {
  const session = await page.target().createCDPSession();
  await session.send('Emulation.setDocumentCookieDisabled', {disabled: true});
}

async function throwingCookies(page) {
  await page.evaluateOnNewDocument(() => {
    const refuse = () => {
      throw new DOMException('The document is sandboxed', 'SecurityError');
    };
    Object.defineProperty(Document.prototype, 'cookie', {get: refuse, set: refuse});
  });
}

test(
    'without cookies nothing is saved for a domain the browser cannot judge', passwordCredential,
    async () => {
  for (const withoutCookies of [blockCookies, throwingCookies]) {
    const page = await filledLoginPageAt('www.example.co.uk', withoutCookies);
    for (const domain of ['example.co.uk', 'www.example.co.uk', 'co.uk']) {
      const refusal = 'Save credentials failed with error: the browser keeps no cookies for this ' +
          'page (they are blocked, or it is a sandboxed frame), so it cannot tell whether ' +
          `"${domain}" is a public suffix`;
      assert.deepEqual(await saveCredentials(page, domain), [refusal], withoutCookies.name);
    }
    assert.deepEqual(await page.evaluate(() => storedCredentials), []);
    assert.deepEqual(page.pageErrors, []);
    await page.close();
  }
});

test(
    'a page at an IP address saves for its address without asking its cookies', passwordCredential,
    async () => {
  const page = await filledLoginPage(async (page) => {
    await stubCredentialStore(page);
    await throwingCookies(page);
  });
  assert.deepEqual(await saveCredentials(page, '127.0.0.1'), ['Saved credentials successfully']);
  assert.deepEqual(
      await page.evaluate(() => storedCredentials),
      [{isPasswordCredential: true, id: account, password}]);
  assert.deepEqual(page.pageErrors, []);
});

// A browser without the Credential Management API (Safari, Firefox); every submission of a form
// is recorded in `submits`: its fields (autocomplete token, value, whether it has a size) and
// whether the page prevented its navigation.
async function withoutPasswordCredential(page) {
  recordConsole(page);
  await page.evaluateOnNewDocument(() => {
    delete window.PasswordCredential;
    window.submits = [];
    document.addEventListener('submit', (event) => {
      const fields = [...event.target.elements].map((element) => {
        const box = element.getBoundingClientRect();
        return [
          element.getAttribute('autocomplete'), element.value, box.width > 0 && box.height > 0
        ];
      });
      submits.push({fields: fields.sort(), prevented: null});
    }, true);
    window.addEventListener('submit', (event) => {
      submits[submits.length - 1].prevented = event.defaultPrevented;
    });
  });
}

test('without PasswordCredential the login form is submitted, and the page stays', async () => {
  const page = await filledLoginPage(withoutPasswordCredential);
  const url = page.url();
  assert.deepEqual(await saveCredentials(page, '127.0.0.1'), ['Saved credentials successfully']);
  assert.deepEqual(await page.evaluate(() => submits), [{
                     fields: [['current-password', password, true], ['username', account, true]],
                     prevented: true,
                   }]);
  assert.equal(page.url(), url);
  assert.equal(await page.evaluate(() => engine.ready), true);
  assert.deepEqual(passwordInConsole(page), []);
  assert.deepEqual(page.pageErrors, []);
});

test('without a user name nothing is asked of the browser', async () => {
  const page = await openEnginePage(fixture, stubCredentialStore);
  assert.deepEqual(await saveCredentials(page, '127.0.0.1'), ['Username not filled in']);
  assert.deepEqual(await page.evaluate(() => storedCredentials), []);
  assert.deepEqual(page.pageErrors, []);
});

test('the browser\'s own credential store takes the login', async () => {
  const page = await filledLoginPage(recordConsole);
  assert.deepEqual(await saveCredentials(page, '127.0.0.1'), ['Saved credentials successfully']);
  assert.deepEqual(passwordInConsole(page), []);
  assert.deepEqual(page.pageErrors, []);
});
