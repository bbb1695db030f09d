// Bundles the example with esbuild into a folder that can be served alone: the page, its icon, the
// bundle and the bridge's wasm, which the bundle looks for beside itself.
//   node build.mjs [OUTPUT_FOLDER]   (default: ../../build/web/examples/<this example>)
import {build} from 'esbuild';
import {copyFile, mkdir} from 'node:fs/promises';
import {basename, dirname, join, resolve} from 'node:path';
import {createRequire} from 'node:module';
import {fileURLToPath} from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const out = resolve(process.argv[2] || join(here, '..', '..', 'build', 'web', 'examples', basename(here)));
await mkdir(out, {recursive: true});
await build({
  entryPoints: [join(here, 'src', 'main.ts')],
  bundle: true,
  format: 'esm',
  target: 'es2022',
  minify: true,
  sourcemap: true,
  outfile: join(out, 'main.js'),
  logLevel: 'warning',
});
const require = createRequire(import.meta.url);
const wasm = join(dirname(require.resolve('nkb/package.json')), 'nkb_wasm.wasm');
await copyFile(wasm, join(out, 'nkb_wasm.wasm'));
await copyFile(join(here, 'index.html'), join(out, 'index.html'));
await copyFile(join(here, '..', 'icon.svg'), join(out, 'icon.svg'));
