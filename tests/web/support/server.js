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

async function respond(request, response, servedFolders, headers) {
  const relative = decodeURIComponent(new URL(request.url, 'http://localhost').pathname).slice(1);
  const file = path.resolve(repository, relative);
  const allowed = servedFolders.some((folder) => file.startsWith(path.join(repository, folder)));
  try {
    if (!allowed) throw new Error('not served');
    const body = await fs.readFile(file);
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
// resolves to {origin, close()}.
async function startServer({folders = testFolders, headers = {}} = {}) {
  const server =
      http.createServer((request, response) => void respond(request, response, folders, headers));
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const {port} = server.address();
  return {
    origin: `http://127.0.0.1:${port}`,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

module.exports = {startServer};
