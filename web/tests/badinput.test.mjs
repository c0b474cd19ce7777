// No statement breaks the page: the engine's fuzz findings, numbers past a double's range, a 10 MB paste,
// and a statement too large for the module's memory, which fails alone with the engine's message.
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { consoleText, errorText, open, resultLine, root, statusText, typeLine, withBrowser } from './harness.mjs';

const shared = withBrowser({ before, after });

// Pastes text at the end of the console, then presses Enter.
async function pasteAndEnter(page, text) {
  await page.focus('#Text1');
  await page.evaluate((t) => {
    const box = document.getElementById('Text1');
    box.setSelectionRange(box.value.length, box.value.length);
    const clipboardData = new DataTransfer();
    clipboardData.setData('text/plain', t);
    box.dispatchEvent(new ClipboardEvent('paste', { clipboardData, bubbles: true, cancelable: true }));
  }, text);
  await page.keyboard.press('Enter');
}

test('the engine fuzz findings and numbers out of range leave a working page', async () => {
  const { page, errors } = await open(shared.browser, shared.host.url);
  const folder = join(root, 'tests/fuzz/corpus/EngineFuzz');
  for (const file of readdirSync(folder)) {
    for (const line of readFileSync(join(folder, file), 'latin1').split('\n').slice(0, 50)) {
      if (line.length < 2000) await pasteAndEnter(page, line.replace(/\r/g, ''));
    }
  }
  await page.keyboard.press('Escape');
  await typeLine(page, '10^400');
  assert.match(await statusText(page), /^10\^400 = /);
  await typeLine(page, '1e400');
  await typeLine(page, '-'.repeat(5000) + '1');
  await typeLine(page, '('.repeat(10000) + '1');
  assert.equal(await errorText(page), '括弧の付け方が正しくありません');
  await page.keyboard.press('Escape');
  await typeLine(page, '1+2');
  assert.equal(await consoleText(page), `1+2\n${resultLine(3)}\n\n`);
  assert.deepEqual(errors, []);
});

test('a 10 MB paste is evaluated; a statement past the module\'s memory fails alone and the page goes on', async () => {
  const { page, errors } = await open(shared.browser, shared.host.url);
  await typeLine(page, 'x=7');
  await pasteAndEnter(page, '1+'.repeat(5 * 1024 * 1024) + '1');
  assert.match(await statusText(page), / = 5242881$/);
  await page.keyboard.press('Escape');
  await pasteAndEnter(page, '1+'.repeat(20 * 1024 * 1024) + '1');
  assert.equal(await errorText(page), 'メモリが不足したため計算できませんでした');
  assert.match(await statusText(page), / = 0$/);
  await page.keyboard.press('Escape');
  await typeLine(page, 'x*6');
  assert.equal(await statusText(page), 'x*6 = 42');
  assert.equal(await errorText(page), '');
  assert.deepEqual(errors, []);
});
