const {test, useBrowser, openDevicePage, calls} = require('./support/fixture');
const {keyboardSources: sources} = require('./support/keyboard-sources');
const fixture = useBrowser();
test('probe', async () => {
  const page = await openDevicePage(fixture, {1: {}});
  const st = () => page.evaluate(() => JSON.stringify([innerWidth, innerHeight, document.documentElement.clientWidth, visualViewport.width, visualViewport.height, toolkit.calledWith('keyboardHeight')]));
  console.log(await st());
  await page.evaluate(() => document.body.style.minHeight = '700px');
  console.log(await st());
  await sources['viewport shrink'].show(page, 300);
  await page.evaluate(() => new Promise(r => setTimeout(r, 500)));
  console.log(await st());
});
