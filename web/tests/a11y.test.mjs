// What a screen reader is told and can reach: the live regions after each Enter (repeated ones too),
// the keyboard through the menus, and axe-core on the page and with each dialog open.
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { after, before, test } from 'node:test';
import { menuCommand, open, typeLine, withBrowser } from './harness.mjs';

const shared = withBrowser({ before, after });
const axePath = createRequire(import.meta.url).resolve('axe-core/axe.min.js');

async function violations(page) {
  if (!(await page.evaluate(() => 'axe' in window))) await page.addScriptTag({ path: axePath });
  const found = await page.evaluate(async () => (await window.axe.run(document)).violations);
  return found.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
}

test('each Enter is told: a value politely, a failure at once, the same text again when repeated; then a clear and a copy', async () => {
  const { page, context } = await open(shared.browser, shared.host.url);
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  assert.equal(await page.getAttribute('#announce-result', 'aria-live'), 'polite');
  assert.equal(await page.getAttribute('#announce-error', 'aria-live'), 'assertive');
  await page.evaluate(() => {
    window.told = [];
    for (const id of ['announce-result', 'announce-error'])
      new MutationObserver(() => { const t = document.getElementById(id).textContent; if (t) window.told.push(`${id}:${t}`); })
        .observe(document.getElementById(id), { childList: true, subtree: true, characterData: true });
  });
  await typeLine(page, '1+2');
  await typeLine(page, '');
  await typeLine(page, '1/0+5');
  await page.waitForFunction(() => window.told.length >= 3);
  assert.deepEqual(await page.evaluate(() => window.told), [
    'announce-result:1+2 = 3', 'announce-result:1+2 = 3', 'announce-error:1/0+5 = 5\u3000０で除算しました',
  ]);
  await menuCommand(page, 'm', 'c');
  await menuCommand(page, 'v', 'c');
  await page.focus('#List1');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Shift+F10');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => window.told.length >= 5);
  assert.deepEqual(await page.evaluate(() => window.told.slice(3)), [
    'announce-result:クリアしました', 'announce-result:「pi」をコピーしました',
  ]);
});

test('every control has a Japanese name, and the menus work from the keyboard', async () => {
  const { page } = await open(shared.browser, shared.host.url);
  const names = await page.evaluate(() => ['Text1', 'List1', 'Image1', 'menubar'].map((id) => document.getElementById(id).getAttribute('aria-label')));
  assert.deepEqual(names, ['数式画面', '変数画面', '分割バー', 'メニューバー']);
  // A reader meets the console as a multi-line text field, focused at start.
  const console = page.getByRole('textbox', { name: '数式画面' });
  assert.equal(await console.getAttribute('aria-multiline'), 'true');
  assert.equal(await console.evaluate((box) => box === document.activeElement), true);
  await page.keyboard.press('F10');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'menu');
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('Enter');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'viewHensu');
  await page.keyboard.press('ArrowDown');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'wConfig');
  await page.keyboard.press('Escape');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'config');
  await page.keyboard.press('Escape');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'Text1');
  // Tab order: the console, the bar, the list.
  await menuCommand(page, 'v', 'c');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'List1');
});

test('axe finds no violation on the page, with a menu, each dialog and the message open', async () => {
  const { page } = await open(shared.browser, shared.host.url);
  for (let i = 0; i < 12; ++i) await typeLine(page, `${i}+1`);  // a console that scrolls
  await typeLine(page, '1/0+5');
  assert.deepEqual(await violations(page), []);
  await menuCommand(page, 'v', 'c');
  await page.click('#List1', { button: 'right' });
  assert.deepEqual(await violations(page), []);
  await page.keyboard.press('Escape');
  await page.keyboard.press('Alt+V');
  assert.deepEqual(await violations(page), []);
  await page.keyboard.press('o');
  assert.deepEqual(await violations(page), []);
  await page.fill('#Text1-size', '0');
  await page.click('#Command1');
  assert.deepEqual(await violations(page), []);
  await page.click('#SizeMessage-ok');
  await page.click('#Command2');
  await menuCommand(page, 'h', 'v');
  assert.deepEqual(await violations(page), []);
});
