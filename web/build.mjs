// Builds the page into one folder ready for any static host: the TypeScript bundled and minified, the
// module of the engine, the styles, the manifest, the icons, and a service worker that knows every file.
//   node web/build.mjs OUT_DIR WASM_DIR
import { createHash } from 'node:crypto';
import { copyFileSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import * as esbuild from 'esbuild';

const web = dirname(fileURLToPath(import.meta.url));
const root = join(web, '..');
const [out, wasm] = process.argv.slice(2);
if (!out || !wasm) throw new Error('usage: node web/build.mjs OUT_DIR WASM_DIR');

rmSync(out, { recursive: true, force: true });
mkdirSync(out, { recursive: true });
const target = ['chrome110', 'firefox115', 'safari16'];

const app = await esbuild.build({
  entryPoints: [join(web, 'src/main.ts')], outfile: join(out, 'app.js'),
  bundle: true, format: 'esm', minify: true, target, legalComments: 'none', metafile: true,
});
// The licences of the packages bundled into app.js go beside it, as their licences ask.
const bundled = new Set(Object.keys(app.metafile.inputs)
  .map((input) => input.match(/node_modules\/((?:@[^/]+\/)?[^/]+)\//)?.[1]).filter(Boolean));
writeFileSync(join(out, 'licenses.txt'), [...bundled].sort().map((name) => {
  const folder = join(web, 'node_modules', name);
  const { version, license } = JSON.parse(readFileSync(join(folder, 'package.json'), 'utf8'));
  return `${name} ${version} (${license})\n\n${readFileSync(join(folder, 'LICENSE'), 'utf8').trim()}\n`;
}).join('\n\n'));
await esbuild.build({
  entryPoints: [join(web, 'style.css')], outfile: join(out, 'style.css'), minify: true, target,
});
const copies = [
  [join(web, 'index.html'), 'index.html'],
  [join(web, 'manifest.webmanifest'), 'manifest.webmanifest'],
  [join(wasm, 'korvane.js'), 'korvane.js'],
  [join(wasm, 'korvane.wasm'), 'korvane.wasm'],
  [join(root, 'ui/icons/korvane.svg'), 'icons/korvane.svg'],
  ...['256x256', '128x128', '48x48'].map((size) => [join(root, `packaging/icons/${size}/korvane.png`), `icons/${size}/korvane.png`]),
];
for (const [from, to] of copies) {
  mkdirSync(dirname(join(out, to)), { recursive: true });
  copyFileSync(from, join(out, to));
}

// The page's folder itself stands for index.html, as a host serves it.
const files = ['index.html', 'app.js', 'licenses.txt', 'style.css', ...copies.slice(1).map(([, to]) => to)];
const digest = createHash('sha256');
for (const file of files) digest.update(file).update(readFileSync(join(out, file)));
await esbuild.build({
  entryPoints: [join(web, 'src/sw.ts')], outfile: join(out, 'sw.js'), bundle: true, minify: true, target,
  define: {
    PAGE_FILES: JSON.stringify(['./', ...files]),
    PAGE_VERSION: JSON.stringify(digest.digest('hex').slice(0, 16)),
  },
});
writeFileSync(join(out, 'files.json'), JSON.stringify(['sw.js', ...files]) + '\n');
