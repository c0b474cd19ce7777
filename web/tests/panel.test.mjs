// The variable panel with its pop-up, and the splitter by mouse and by keyboard.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { listRows, menuCommand, open, rowsWith, statusText, typeLine, withBrowser } from './harness.mjs';

const shared = withBrowser({ before, after });
const box = (page, id) => page.$eval(`#${id}`, (e) => { const r = e.getBoundingClientRect(); return { top: r.top, bottom: r.bottom, height: r.height }; });
const listHeight = (page) => page.evaluate(() => localStorage.getItem('ListHeight'));

test('変数表示 shows the list, refilled after each Enter; a row clicked goes to the status bar', async () => {
  const { page } = await open(shared.browser, shared.host.url);
  assert.equal(await page.isVisible('#List1'), false);
  await typeLine(page, 'x=5');
  await menuCommand(page, 'v', 'c');
  assert.equal(await page.getAttribute('#viewHensu', 'aria-checked'), 'true');
  assert.deepEqual(await listRows(page), rowsWith('x = 5'));
  await page.click('#List1 > li:nth-child(2)');
  assert.equal(await statusText(page), 'e = 2.718281828');
  await page.click('#List1 > li:nth-child(4)');
  assert.equal(await statusText(page), '');
  await typeLine(page, 'x=6');
  assert.deepEqual(await listRows(page), rowsWith('x = 6'));
  assert.equal(await page.$$eval('#List1 [aria-selected="true"]', (rows) => rows.length), 0);
  await menuCommand(page, 'v', 'c');
  assert.equal(await page.isVisible('#List1'), false);
});

test('the pop-up copies the selected name; with no row selected コピー is disabled', async () => {
  const { page, context } = await open(shared.browser, shared.host.url);
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  await menuCommand(page, 'v', 'c');
  await page.click('#List1', { button: 'right' });
  assert.equal(await page.isVisible('#mnEdit'), true);
  assert.equal(await page.isDisabled('#mnCopy'), true);
  await page.keyboard.press('Escape');
  assert.equal(await page.isVisible('#mnEdit'), false);
  await page.click('#List1 > li:nth-child(2)');
  await page.click('#List1 > li:nth-child(1)', { button: 'right' });  // does not select
  assert.equal(await statusText(page), 'e = 2.718281828');
  await page.click('#mnCopy');
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), 'e ');
  // From the keyboard: the arrows select, Shift+F10 opens the pop-up on コピー.
  await page.focus('#List1');
  await page.keyboard.press('ArrowUp');
  await page.keyboard.press('Shift+F10');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'mnCopy');
  await page.keyboard.press('Enter');
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), 'pi ');
});

test('dragging the bar moves the list top to the pointer and keeps the list bottom; it stops short of the bottom', async () => {
  const { page } = await open(shared.browser, shared.host.url, { viewport: { width: 600, height: 500 } });
  await menuCommand(page, 'v', 'c');
  const before = await box(page, 'List1');
  const bar = await box(page, 'Image1');
  await page.mouse.move(100, bar.top + 2);
  await page.mouse.down();
  await page.mouse.move(100, bar.top - 100, { steps: 4 });
  const moved = await box(page, 'List1');
  assert.ok(Math.abs(moved.top - (bar.top - 100)) <= 1, `${moved.top} ${bar.top}`);
  assert.ok(Math.abs(moved.bottom - before.bottom) <= 1);
  await page.mouse.move(100, 495, { steps: 4 });  // within the limit of the bottom edge: nothing more
  await page.mouse.up();
  const last = await box(page, 'List1');
  assert.ok(last.height >= 100 / 15 - 1);
  assert.ok(Math.abs(last.bottom - before.bottom) <= 1);
  assert.notEqual(await listHeight(page), '2000');  // written when the drag ends
  // Both buttons held: nothing changes.
  const held = await box(page, 'Image1');
  await page.mouse.move(100, held.top + 2);
  await page.mouse.down();
  await page.mouse.down({ button: 'right' });
  await page.mouse.move(100, held.top - 60, { steps: 3 });
  await page.mouse.up({ button: 'right' });
  await page.mouse.up();
  assert.ok(Math.abs((await box(page, 'Image1')).top - held.top) <= 1);
});

test('the bar takes the arrow keys as a drag of a step', async () => {
  const { page } = await open(shared.browser, shared.host.url);
  await menuCommand(page, 'v', 'c');
  const before = await box(page, 'List1');
  await page.focus('#Image1');
  await page.keyboard.press('ArrowUp');
  await page.keyboard.press('ArrowUp');
  const after = await box(page, 'List1');
  assert.ok(Math.abs(after.top - (before.top - 20)) <= 1, `${after.top} ${before.top}`);  // two steps of 10 px
  assert.equal(await listHeight(page), '2300');
  await page.keyboard.press('ArrowDown');
  assert.equal(await listHeight(page), '2150');
  assert.match(await page.getAttribute('#Image1', 'aria-valuetext'), /変数画面の高さ/);
});
