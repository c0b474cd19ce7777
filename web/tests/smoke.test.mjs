import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { consoleText, errorText, launch, open, serve, statusText, typeLine } from './harness.mjs';

let host, browser;
before(async () => { host = await serve(); browser = await launch(); });
after(async () => { await browser?.close(); await host?.stop(); });

test('1+2 Enter writes its result line and the status bar', async () => {
  const { page, errors } = await open(browser, host.url);
  await typeLine(page, '1+2');
  assert.equal(await consoleText(page), '1+2\n\u3000-> 3\n\n');
  assert.equal(await statusText(page), '1+2 = 3');
  await typeLine(page, '1/0+5');
  assert.equal(await statusText(page), '1/0+5 = 5');
  assert.equal(await errorText(page), '０で除算しました');
  assert.deepEqual(errors, []);
});
