// The page's figures, measured in Debian's Chromium (headless) on this machine:
//   - the benchmark corpus through the engine in the page and through the native engine, taken in turn;
//   - from navigation to a console that takes keys, on a first visit and from the service worker's cache;
//   - Enter in a 100,000-line console and in a 1,000-line one, taken in turn: the key's handler, the
//     layout it causes and the work the console leaves for the next frame (the paint is not counted);
//   - the page's files compressed.
// Writes them as benchmark entries (as Google Benchmark's JSON holds them) for bench/report.py.
//   node bench/page/PageBench.mjs RESULT.json NATIVE_PROGRAM
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launch, pageFolder, root, serve } from '../../web/tests/harness.mjs';

const [resultFile, nativeProgram] = process.argv.slice(2);
const rounds = 5;
const calls = 200000;  // a batch takes milliseconds: well above the browser's coarse clock
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const entries = [];
const entry = (name, value, unit, extra = {}) => entries.push({ name, run_name: name, real_time: value, time_unit: unit, ...extra });

const corpus = [...readFileSync(join(root, 'bench/Corpus.h'), 'utf8').matchAll(/\{"([^"]+)", "((?:[^"\\]|\\.)*)", "/g)]
  .map(([, name, text]) => ({ name, text: text.replace(/\\(.)/g, '$1') }));

const host = await serve();
// The Enters are a few milliseconds each: their page gets the fine clock.
const isolatedHost = await serve('/', { isolated: true });
const browser = await launch();
try {
  // The engine: one page object per statement with x, y and r set, as the native program makes one engine.
  const page = await (await browser.newContext()).newPage();
  await page.goto(host.url);
  await page.waitForSelector('body[data-ready="true"]');
  const pageRound = () => page.evaluate(async ({ corpus, calls }) => {
    const m = await (await import(new URL('korvane.js', location.href).href)).default({});
    const encoder = new TextEncoder();
    const put = (p, text) => {
      const at = m._korvane_input(p, text.length * 3);
      return encoder.encodeInto(text, m.HEAPU8.subarray(at, at + text.length * 3)).written;
    };
    const figures = {};
    for (const { name, text } of corpus) {
      const p = m._korvane_page_new();
      m._korvane_calculate(p, put(p, 'x=1.5:y=2.5:r=2'));
      const length = put(p, text);
      let best = Infinity;
      for (let b = 0; b < 5; ++b) {
        const start = performance.now();
        for (let i = 0; i < calls; ++i) m._korvane_calculate(p, length);
        best = Math.min(best, ((performance.now() - start) * 1e6) / calls);
      }
      figures[name] = best;
    }
    return figures;
  }, { corpus, calls });
  const nativeRound = () => JSON.parse(execFileSync(nativeProgram, [String(calls), '5'], { encoding: 'utf8' }));
  const pageRounds = [], nativeRounds = [];
  for (let r = 0; r < rounds; ++r) {
    pageRounds.push(await pageRound());
    nativeRounds.push(nativeRound());
  }
  for (const { name } of corpus) {
    entry(`page-engine/${name}`, median(pageRounds.map((f) => f[name])), 'ns',
      { native_ns: median(nativeRounds.map((f) => f[name])) });
  }

  // Navigation to a console that takes keys: the mark the page sets once Enter works.
  const readyAt = (p) => p.evaluate(() => performance.getEntriesByName('korvane-ready')[0].startTime);
  const first = [], cached = [];
  for (let r = 0; r < 9; ++r) {
    const context = await browser.newContext();
    const visit = await context.newPage();
    await visit.goto(host.url);
    await visit.waitForSelector('body[data-ready="true"]');
    first.push(await readyAt(visit));
    await visit.evaluate(() => navigator.serviceWorker.ready);
    const again = await context.newPage();
    await again.goto(host.url);
    await again.waitForSelector('body[data-ready="true"]');
    if (await again.evaluate(() => navigator.serviceWorker.controller !== null)) cached.push(await readyAt(again));
    await context.close();
  }
  entry('page-navigation/first-visit', median(first), 'ms');
  if (cached.length) entry('page-navigation/cached', median(cached), 'ms');

  // Enter at the end of a long and of a short console, in turn.
  const consoles = {};
  for (const lines of [100000, 1000]) {
    const p = await (await browser.newContext()).newPage();
    // The time spent in animation-frame callbacks, each with the layout it leaves behind.
    await p.addInitScript(() => {
      const request = window.requestAnimationFrame.bind(window);
      window.frameWork = 0;
      window.requestAnimationFrame = (callback) => request((time) => {
        const start = performance.now();
        callback(time);
        void document.body.offsetHeight;
        window.frameWork += performance.now() - start;
      });
    });
    await p.goto(isolatedHost.url);
    await p.waitForSelector('body[data-ready="true"]');
    await p.$eval('#Text1', (box, n) => {
      box.value = '1+2\n\u3000-> 3\n\n'.repeat(Math.floor(n / 3)) + '\n'.repeat(n % 3);
      box.focus();
      box.setSelectionRange(box.value.length, box.value.length);
    }, lines);
    consoles[lines] = p;
  }
  const nextFrames = (p) => p.evaluate(() => new Promise((resolve) => {
    requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve)));
  }));
  const timeEnter = async (p) => {
    await p.keyboard.insertText('1+2');
    await nextFrames(p);
    await p.evaluate(() => {
      window.frameWork = 0;
      addEventListener('keydown', () => { window.enterStart = performance.now(); }, { capture: true, once: true });
      addEventListener('keydown', () => { window.enterHandled = performance.now(); }, { once: true });
    });
    await p.keyboard.press('Enter');
    const handled = await p.evaluate(() => {
      void document.body.offsetHeight;  // the layout the edit causes
      return { key: performance.now() - window.enterStart, script: window.enterHandled - window.enterStart };
    });
    await nextFrames(p);
    const frames = await p.evaluate(() => window.frameWork);
    return { total: handled.key + frames, script: handled.script, frames };
  };
  if (!(await consoles[1000].evaluate(() => crossOriginIsolated))) throw new Error('the page has only the coarse clock');
  const enters = { 100000: [], 1000: [] };
  for (const p of Object.values(consoles)) await timeEnter(p);
  for (let r = 0; r < 21; ++r) for (const lines of [100000, 1000]) enters[lines].push(await timeEnter(consoles[lines]));
  for (const lines of [100000, 1000]) {
    entry(`page-enter/${lines}`, median(enters[lines].map((e) => e.total)), 'ms',
      { script_ms: median(enters[lines].map((e) => e.script)), frames_ms: median(enters[lines].map((e) => e.frames)) });
  }
  // The ratio of each pair taken in turn.
  entry('page-enter-in-turn/100000', 0, 'ns', { ratio: median(enters[100000].map((e, i) => e.total / enters[1000][i].total)) });
} finally {
  await browser.close();
  await host.stop();
  await isolatedHost.stop();
}

// Every file the page is made of, each compressed as a host serves it.
const files = JSON.parse(readFileSync(join(pageFolder, 'files.json'), 'utf8'));
const compressed = files.reduce((sum, file) => sum + gzipSync(readFileSync(join(pageFolder, file)), { level: 9 }).length, 0);
entry('page-files/gzip', compressed, 'ns', { bytes: compressed, files: files.length });

writeFileSync(resultFile, JSON.stringify({ benchmarks: entries }, null, 1) + '\n');
