// Installable and offline: the manifest and its icon, and after a first visit the page starts and
// calculates with the host gone, from a sub-path.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { consoleText, launch, serve, typeLine } from './harness.mjs';

test('after a first visit under a sub-path the page works with no network', async () => {
  const host = await serve('/apps/korvane/');
  const browser = await launch();
  try {
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.goto(host.url);
    await page.waitForSelector('body[data-ready="true"]');
    await page.evaluate(() => navigator.serviceWorker.ready);
    const manifest = await page.evaluate(async () => {
      const link = document.querySelector('link[rel="manifest"]');
      const response = await fetch(link.href);
      const body = await response.json();
      const icon = await fetch(new URL(body.icons.find((i) => i.sizes === '256x256').src, link.href));
      return { body, iconType: icon.headers.get('content-type'), iconOk: icon.ok };
    });
    assert.equal(manifest.body.name, 'Korvane');
    assert.equal(manifest.body.display, 'standalone');
    assert.equal(manifest.body.start_url, './');
    assert.ok(manifest.iconOk);
    assert.equal(manifest.iconType, 'image/png');

    await host.stop();
    await context.setOffline(true);
    const again = await context.newPage();
    const errors = [];
    again.on('pageerror', (e) => errors.push(e));
    await again.goto(host.url);
    await again.waitForSelector('body[data-ready="true"]');
    await typeLine(again, '1+2');
    assert.equal(await consoleText(again), '1+2\n\u3000-> 3\n\n');
    await again.reload();
    await again.waitForSelector('body[data-ready="true"]');
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    await host.stop();
  }
});
