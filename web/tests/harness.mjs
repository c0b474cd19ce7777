// What the page's tests share: the built page served from this process (at / or under a sub-path),
// Debian's Chromium driven headless, and the console's keys as a user types them.
import { createReadStream, existsSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { dirname, extname, join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

export const root = join(dirname(fileURLToPath(import.meta.url)), '../..');
export const pageFolder = process.env.KORVANE_WEB_DIR ?? join(root, 'build/web');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json', '.json': 'application/json', '.txt': 'text/plain; charset=utf-8',
  '.svg': 'image/svg+xml', '.png': 'image/png',
};

// A static host for the page under prefix ("/" or "/some/path/"); stop() ends it, so that a later
// visit finds no network. An isolated host sends the headers that give a page Chromium's fine clock
// (5 µs steps rather than 100 µs).
export async function serve(prefix = '/', { isolated = false } = {}) {
  const isolation = isolated
    ? { 'cross-origin-opener-policy': 'same-origin', 'cross-origin-embedder-policy': 'require-corp' }
    : {};
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://host').pathname);
    if (!path.startsWith(prefix)) return response.writeHead(404).end();
    let file = normalize(join(pageFolder, path.slice(prefix.length)));
    if (!file.startsWith(pageFolder)) return response.writeHead(403).end();
    if (existsSync(file) && statSync(file).isDirectory()) file = join(file, 'index.html');
    if (!existsSync(file)) return response.writeHead(404).end();
    response.writeHead(200, { 'content-type': types[extname(file)] ?? 'application/octet-stream', ...isolation });
    createReadStream(file).pipe(response);
  });
  const sockets = new Set();
  server.on('connection', (socket) => { sockets.add(socket); socket.on('close', () => sockets.delete(socket)); });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const url = `http://127.0.0.1:${server.address().port}${prefix}`;
  return {
    url,
    stop: () => new Promise((resolve) => { for (const s of sockets) s.destroy(); server.close(resolve); }),
  };
}

export function launch() {
  return chromium.launch({ executablePath: process.env.KORVANE_CHROMIUM ?? '/usr/bin/chromium', args: ['--no-sandbox'] });
}

// A fresh profile's page at url, ready for keys.
export async function open(browser, url, contextOptions = {}) {
  const context = await browser.newContext({ locale: 'ja-JP', ...contextOptions });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error));
  await page.goto(url);
  await page.waitForSelector('body[data-ready="true"]');
  return { context, page, errors };
}

// Types text into the console at the caret and presses Enter.
export async function typeLine(page, text) {
  await page.focus('#Text1');
  if (text) await page.keyboard.insertText(text);
  await page.keyboard.press('Enter');
}

export const consoleText = (page) => page.$eval('#Text1', (box) => box.value);
export const statusText = (page) => page.textContent('#StatusText');
export const errorText = (page) => page.textContent('#ErrorField');
export const listRows = (page) => page.$$eval('#List1 > li', (rows) => rows.map((row) => row.textContent));

// Waits until the console shows a line with text whole within its frame.
export const lineInView = (page, text) => page.waitForFunction((line) => {
  const frame = document.getElementById('Text1-frame').getBoundingClientRect();
  const shown = [...document.querySelectorAll('#Text1 > .cm-line')].find((l) => l.textContent === line);
  const box = shown?.getBoundingClientRect();
  return box !== undefined && box.top >= frame.top && box.bottom <= frame.bottom;
}, text, { timeout: 5000 });

// The list's rows with the given variables after pi and e, and the empty last row.
export const rowsWith = (...variables) => ['pi = 3.1415926535', 'e = 2.718281828', ...variables, ''];

// A result line as the console writes it for a value's text.
export const resultLine = (value) => `\u3000-> ${value}`;

// One browser and one host for a file's tests, each test in a fresh profile.
export function withBrowser(hooks, prefix = '/') {
  const shared = {};
  hooks.before(async () => { shared.host = await serve(prefix); shared.browser = await launch(); });
  hooks.after(async () => { await shared.browser?.close(); await shared.host?.stop(); });
  return shared;
}

export async function menuCommand(page, menuKey, itemKey) {
  await page.keyboard.press(`Alt+${menuKey}`);
  await page.keyboard.press(itemKey);
}
