// The twelve settings in the browser's storage under their config.ini keys: the defaults on a first visit,
// kept across a reload, and storage that is refused, full or holds nonsense never breaks the page.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { consoleText, menuCommand, open, typeLine, withBrowser } from './harness.mjs';

const shared = withBrowser({ before, after });
const kept = (page) => page.evaluate(() => Object.fromEntries(Object.entries(localStorage)));
const style = (page, id, property) => page.$eval(`#${id}`, (e, p) => getComputedStyle(e)[p], property);
const ready = (page) => page.waitForSelector('body[data-ready="true"]');

// The page opened on storage that holds entries: written from another file of the same origin, since the
// page itself writes its settings when it goes.
async function openWith(entries) {
  const context = await shared.browser.newContext();
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e));
  await page.goto(new URL('manifest.webmanifest', shared.host.url).href);
  await page.evaluate((e) => { for (const [key, value] of Object.entries(e)) localStorage.setItem(key, value); }, entries);
  await page.goto(shared.host.url);
  await ready(page);
  return { page, errors };
}

test('a first visit keeps the defaults; a change is kept across a reload', async () => {
  const { page } = await open(shared.browser, shared.host.url);
  await page.evaluate(() => dispatchEvent(new Event('pagehide')));
  const first = await kept(page);
  assert.deepEqual({ ...first, WindowWidth: undefined, WindowHeight: undefined }, {
    WindowColor1: '16777215', FontColor1: '0', FontSize1: '11', WindowColor2: '16777215', FontColor2: '0',
    FontSize2: '11', ListViewFlag: '0', ListHeight: '2000', WindowX: '', WindowY: '', WindowWidth: undefined, WindowHeight: undefined,
  });
  await menuCommand(page, 'v', 'c');
  await menuCommand(page, 'v', 'o');
  await page.fill('#Text2-size', '15');
  await page.click('#Command1');
  await page.reload();
  await ready(page);
  assert.equal(await page.getAttribute('#viewHensu', 'aria-checked'), 'true');
  assert.equal(await page.isVisible('#List1'), true);
  assert.equal(await style(page, 'List1', 'fontSize'), '20px');
  await menuCommand(page, 'v', 'o');
  assert.equal(await page.inputValue('#Text2-size'), '15');
  assert.equal(await consoleText(page), '');  // a new start has an empty console
});

test('a ListHeight beyond the page height starts the shown panel at 1500', async () => {
  const { page } = await openWith({ ListViewFlag: '1', ListHeight: '900000' });
  await page.evaluate(() => dispatchEvent(new Event('pagehide')));
  assert.equal((await kept(page)).ListHeight, '1500');
  assert.equal(await page.isVisible('#List1'), true);
});

test('a size kept with a fraction shows unchanged and applies with its fraction', async () => {
  const { page } = await openWith({ FontSize2: '10.5' });
  assert.equal(await style(page, 'List1', 'fontSize'), '14px');
  await menuCommand(page, 'v', 'o');
  assert.equal(await page.inputValue('#Text2-size'), '10.5');
});

test('nonsense in storage gives the defaults for what cannot be used', async () => {
  const { page, errors } = await openWith({ WindowColor1: 'red', FontColor1: '1e999', FontSize1: '0',
    WindowColor2: '\u0000\n=', FontSize2: 'x'.repeat(100000), ListViewFlag: 'yes', ListHeight: '-5',
    WindowWidth: 'NaN', WindowHeight: '' });
  assert.equal(await style(page, 'Text1-frame', 'backgroundColor'), 'rgb(255, 255, 255)');
  assert.equal(await style(page, 'Text1', 'fontSize'), await style(page, 'List1', 'fontSize'));  // both 11 points
  assert.equal(await page.isVisible('#List1'), false);
  await typeLine(page, '1+2');
  assert.match(await consoleText(page), /-> 3/);
  assert.deepEqual(errors, []);
});

test('refused storage and full storage give a working page with the defaults', async () => {
  for (const script of [
    () => Object.defineProperty(window, 'localStorage', { get() { throw new DOMException('refused', 'SecurityError'); } }),
    () => { Storage.prototype.setItem = () => { throw new DOMException('full', 'QuotaExceededError'); };
            Storage.prototype.getItem = () => { throw new DOMException('refused', 'SecurityError'); }; },
  ]) {
    const context = await shared.browser.newContext();
    await context.addInitScript(script);
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e));
    await page.goto(shared.host.url);
    await ready(page);
    await menuCommand(page, 'v', 'c');
    await menuCommand(page, 'v', 'o');
    assert.equal(await page.inputValue('#Text1-size'), '11');
    await page.click('#Command1');
    await typeLine(page, '2*21');
    assert.match(await consoleText(page), /-> 42/);
    await page.evaluate(() => dispatchEvent(new Event('pagehide')));
    assert.deepEqual(errors, []);
    await context.close();
  }
});
