// The device's services besides the inputs: the main queue's timer and the credential store.
'use strict';

const assert = require('node:assert/strict');
const {test, useBrowser, openDevicePage, calls} = require('./support/fixture');

const fixture = useBrowser();

test(
    'the main queue timer fires once, at the last due time it was given, never early', async () => {
      const page = await openDevicePage(fixture, {}, {focus: false});
      const due = await page.evaluate(() => {
        const now = performance.now() / 1000;
        device.armTimer(now + 0.01);  // replaced before it fires
        device.armTimer(now + 0.05);
        return now + 0.05;
      });
      await page.waitForFunction(() => toolkit.calledWith('runDue').length === 1);
      const [[, firedAt]] = await calls(page, 'runDue');
      assert.ok(firedAt / 1000 >= due, `fired at ${firedAt / 1000}, due at ${due}`);

      // Disarmed, it stays silent: a later timer is the only one that fires.
      await page.evaluate(() => {
        const now = performance.now() / 1000;
        device.armTimer(now + 0.01);
        device.armTimer(null);
        setTimeout(() => toolkit.calls.push(['later']), 40);
      });
      await page.waitForFunction(() => toolkit.calledWith('later').length === 1);
      assert.equal((await calls(page, 'runDue')).length, 1);
    });

test('a due time already past runs on the next turn, not inside the call', async () => {
  const page = await openDevicePage(fixture, {}, {focus: false});
  const ranInside = await page.evaluate(() => {
    device.armTimer(0);
    return toolkit.calledWith('runDue').length;
  });
  assert.equal(ranInside, 0);
  await page.waitForFunction(() => toolkit.calledWith('runDue').length === 1);
});

// Replaces navigator.credentials.store with one that records what it receives.
function recordCredentialStores(page) {
  return page.evaluate(() => {
    window.stored = [];
    navigator.credentials.store = async (credential) => {
      window.stored.push({type: credential.type, id: credential.id, password: credential.password});
      return credential;
    };
  });
}

// The tests of the browser's PasswordCredential, which Firefox and Safari lack.
const passwordCredential = {
  notIn: {firefox: 'Firefox has no PasswordCredential', webkit: 'WebKit has no PasswordCredential'},
};

test(
    'credentials for the page\'s host or a parent domain go to the browser\'s store',
    passwordCredential, async (t) => {
      for (const domain of ['127.0.0.1', '127.0.0.1.']) {
        await t.test(domain, async () => {
          const page = await openDevicePage(fixture, {}, {focus: false});
          await recordCredentialStores(page);
          await page.evaluate(
              (domain) => device.storeCredential(7, domain, 'player1', 'pa55'), domain);
          await page.waitForFunction(() => toolkit.calledWith('credentialStored').length === 1);
          assert.deepEqual(await calls(page, 'credentialStored'), [['credentialStored', 7, null]]);
          assert.deepEqual(
              await page.evaluate(() => window.stored),
              [{type: 'password', id: 'player1', password: 'pa55'}]);
        });
      }
    });

test(
    'credentials for another domain are refused before the browser is asked', passwordCredential,
    async () => {
  const page = await openDevicePage(fixture, {}, {focus: false});
  await recordCredentialStores(page);
  await page.evaluate(() => device.storeCredential(8, 'example.com', 'player1', 'pa55'));
  await page.waitForFunction(() => toolkit.calledWith('credentialStored').length === 1);
  const [[, request, error]] = await calls(page, 'credentialStored');
  assert.equal(request, 8);
  assert.match(error, /"example\.com".*"127\.0\.0\.1"/);
  assert.doesNotMatch(error, /pa55/);
  assert.deepEqual(await page.evaluate(() => window.stored), []);
});

test('the browser\'s own credential store answers the request', async () => {
  const page = await openDevicePage(fixture, {}, {focus: false});
  await page.evaluate(() => device.storeCredential(9, '127.0.0.1', 'player1', 'pa55'));
  await page.waitForFunction(() => toolkit.calledWith('credentialStored').length === 1);
  assert.deepEqual(await calls(page, 'credentialStored'), [['credentialStored', 9, null]]);
});
