// A static file server on the loopback interface and a free port, for the pages under test (and
// the benchmark's page). It serves only the folders that a page may load: by default the web
// device's scripts, the test pages, the programs that the web build made for them, the web
// playground, the example games as built, and the npm package as the pixi example installed it
// (for a page that imports it unbundled).
'use strict';

const fs = require('node:fs/promises');
const http = require('node:http');
const path = require('node:path');

const repository = path.resolve(__dirname, '..', '..', '..');
const testFolders = [
  'platform/web/', 'tests/web/pages/', 'build/web/pages/', 'build/web/playground/',
  'build/web/examples/', 'examples/pixi/node_modules/nkb/'
];
const contentTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.css': 'text/css; charset=utf-8',
};

// A page asked for with `?nkb-preload=KEY` gets the script registered under KEY (see preload())
// as its first script: a browser driven without a way to run a script before the page's own
// (classic WebDriver) prepares pages this way.
function withPreload(body, script) {
  const html = body.toString('utf8');
  const tag = `<script>${script.replace(/<\/script/gi, '<\\/script')}</script>`;
  const head = html.match(/<head(\s[^>]*)?>/i);
  const doctype = html.match(/^\s*<!doctype[^>]*>/i);
  const at = head ? head.index + head[0].length : doctype ? doctype[0].length : 0;
  return html.slice(0, at) + tag + html.slice(at);
}

async function respond(request, response, servedFolders, headers, preloads) {
  const url = new URL(request.url, 'http://localhost');
  const relative = decodeURIComponent(url.pathname).slice(1);
  const file = path.resolve(repository, relative);
  const allowed = servedFolders.some((folder) => file.startsWith(path.join(repository, folder)));
  try {
    if (!allowed) throw new Error('not served');
    let body = await fs.readFile(file);
    const preload = preloads.get(url.searchParams.get('nkb-preload'));
    if (preload !== undefined && path.extname(file) === '.html') body = withPreload(body, preload);
    response.writeHead(200, {
      'Content-Type': contentTypes[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-store',
      ...headers,
    });
    response.end(body);
  } catch {
    response.writeHead(404, {'Content-Type': 'text/plain'});
    response.end('not found');
  }
}

// Starts serving `folders` (relative to the repository) with `headers` added to every file;
// resolves to {origin, preload(script), close()}: preload registers a script for pages and gives
// the key to ask for them with.
async function startServer({folders = testFolders, headers = {}} = {}) {
  const preloads = new Map();
  const server = http.createServer(
      (request, response) => void respond(request, response, folders, headers, preloads));
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const {port} = server.address();
  return {
    origin: `http://127.0.0.1:${port}`,
    preload(script) {
      const key = String(preloads.size + 1);
      preloads.set(key, script);
      return key;
    },
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

module.exports = {startServer};
